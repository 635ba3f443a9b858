/*
 * Moves program fields between threads one at a time through relaxed atomics, so a single field is
 * never torn, but a reader may see new fields beside old ones. The constructor writes plainly,
 * since no other thread can hold the record yet. A new name is prepared in a local buffer first
 * and then stored byte by byte.
 */
#include "DualFilterProgram.h"

#include "ProgramNameText.h"

#include <atomic>
#include <cstring>

namespace {

float load(const float& field)
{
    // atomic_ref needs a mutable object; the load does not write it.
    return std::atomic_ref<float>(const_cast<float&>(field)).load(std::memory_order_relaxed);
}

void store(float& field, float value)
{
    std::atomic_ref<float>(field).store(value, std::memory_order_relaxed);
}

char loadNameByte(const char& byte)
{
    return std::atomic_ref<char>(const_cast<char&>(byte)).load(std::memory_order_relaxed);
}

void storeNameByte(char& byte, char value)
{
    std::atomic_ref<char>(byte).store(value, std::memory_order_relaxed);
}

} // namespace

DualFilterProgram::DualFilterProgram() : values{}, linkOffset(0.0f), name("Init")
{
    // Records that are not stored have no slot to index, so they are skipped.
    for (const ParameterRecord& record : kParameters)
        if (isStored(record))
            values[static_cast<size_t>(record.programSlot)] = record.defaultValue;
    for (int i = 0; i < kCurveLength; ++i) {
        curve1[i] = defaultCurve1Point(static_cast<int32_t>(i));
        curve2[i] = defaultCurve2Point(static_cast<int32_t>(i));
    }
}

float loadValue(const DualFilterProgram& program, const ParameterRecord& record)
{
    return load(program.values[static_cast<size_t>(record.programSlot)]);
}

void storeValue(DualFilterProgram& program, const ParameterRecord& record, float value)
{
    store(program.values[static_cast<size_t>(record.programSlot)], value);
}

float loadLinkOffset(const DualFilterProgram& program)
{
    return load(program.linkOffset);
}

void storeLinkOffset(DualFilterProgram& program, float offset)
{
    store(program.linkOffset, offset);
}

int loadCurvePoint(const int& point)
{
    return std::atomic_ref<int>(const_cast<int&>(point)).load(std::memory_order_relaxed);
}

void storeCurvePoint(int& point, int value)
{
    std::atomic_ref<int>(point).store(value, std::memory_order_relaxed);
}

void copyProgram(const DualFilterProgram& from, DualFilterProgram& to)
{
    // Copying a record onto itself could write back a value just loaded over a newer one from
    // another thread.
    if (&from == &to)
        return;
    for (size_t i = 0; i < from.values.size(); ++i)
        store(to.values[i], load(from.values[i]));
    store(to.linkOffset, load(from.linkOffset));
    for (int i = 0; i < kCurveLength; ++i) {
        storeCurvePoint(to.curve1[i], loadCurvePoint(from.curve1[i]));
        storeCurvePoint(to.curve2[i], loadCurvePoint(from.curve2[i]));
    }
    for (int i = 0; i < kProgramNameSize; ++i)
        storeNameByte(to.name[i], loadNameByte(from.name[i]));
}

void setProgramNameText(DualFilterProgram& program, const char* text)
{
    // Only the first 23 bytes are read: a host's buffer may end there, so
    // a name that fills them may have been cut.
    const size_t length = strnlen(text, kProgramNameSize - 1);
    char mended[kProgramNameSize] = {};
    // "Init" gives length 4 and false; 23 bytes without a terminator give true, even if the name
    // really ends there.
    mendProgramName({text, length}, length == kProgramNameSize - 1, mended, sizeof mended);
    // All 24 bytes are stored, not just the text, so no tail of a longer old name remains.
    for (size_t i = 0; i < sizeof mended; ++i)
        storeNameByte(program.name[i], mended[i]);
}

void loadProgramName(const DualFilterProgram& program, char (&name)[kProgramNameSize])
{
    for (int i = 0; i < kProgramNameSize - 1; ++i)
        name[i] = loadNameByte(program.name[i]);
    // The terminator is set here rather than read, so the copy ends properly even during a rename.
    name[kProgramNameSize - 1] = 0;
}
