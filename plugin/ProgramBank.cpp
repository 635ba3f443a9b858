#include "DualFilter.h"


#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <variant>

namespace {

// The engine command that makes a smoothed value take `value` without a glide;
// nothing for a parameter the engine does not smooth.
std::optional<EngineCommand> snapCommandFor(const ParameterRecord& record, float value)
{
    if (const auto* setting = std::get_if<UnitSetting>(&record.engine); setting && isSmoothed(*setting))
        return EngineCommand{EngineCommand::Kind::snapUnitSmoothed, static_cast<uint8_t>(record.unit),
                             static_cast<int32_t>(*setting), value};
    if (const auto* setting = std::get_if<ChainSetting>(&record.engine); setting && isSmoothed(*setting))
        return EngineCommand{EngineCommand::Kind::snapChainSmoothed, 0, static_cast<int32_t>(*setting), value};
    return std::nullopt;
}

} // namespace

void DualFilter::setProgram(int32_t index)
{
    if (index < 0 || index >= kNumPrograms)
        return;
    // A change that comes while a chunk replaces the bank (a MIDI program
    // change or automation on the audio thread) is left to the loader, which
    // applies the latest one after the copy: nothing half-copied is read and
    // nothing waits. Counting ourselves in before looking at the flag lets the
    // loader wait for a change already under way before it copies.
    programChanges.fetch_add(1, std::memory_order_seq_cst);
    if (stateLoading.load(std::memory_order_seq_cst)) {
        deferredProgram.store(index, std::memory_order_seq_cst);
        programChanges.fetch_sub(1, std::memory_order_seq_cst);
        return;
    }
    applyProgram(index);
    programChanges.fetch_sub(1, std::memory_order_seq_cst);
    // Hosts that show parameters read them again. From whatever thread the
    // change came: the audio thread already calls the host (time info,
    // automation from MIDI), and hosts answer this one without blocking.
    updateDisplay();
}

void DualFilter::applyProgram(int32_t index)
{
    curProgram.store(index, std::memory_order_relaxed);
    // The values follow one by one, each raising the values counter.
    snapshot.programChanged(index);

    // Applying kCutoff with Link on rewrites the program's cutoff 2; reading
    // every value first lets the stored cutoff 2 win, as it must.
    const DualFilterProgram& program = programs[index];
    std::array<float, kNumParams> stored{};
    for (const ParameterRecord& record : kParameters)
        if (isStored(record))
            stored[static_cast<size_t>(record.index)] = loadValue(program, record);

    linkOffset.store(loadLinkOffset(program), std::memory_order_relaxed);
    for (int32_t parameter : kLoadOrder) {
        const float value = stored[static_cast<size_t>(parameter)];
        setParameter(parameter, value);
        if (const auto snap = snapCommandFor(kParameters[parameter], value))
            send(*snap);
    }
}

void DualFilter::setProgramName(char* name)
{
    if (DualFilterProgram* record = currentProgramRecord()) {
        setProgramNameText(*record, name);
        snapshot.namesChanged();
    }
}

void DualFilter::getProgramName(char* name)
{
    const int32_t current = getProgram();
    if (current < 0 || current >= kNumPrograms) {
        *name = 0;
        return;
    }
    char stored[kProgramNameSize];
    loadProgramName(programs[current], stored);
    if (std::strcmp(stored, "Init") == 0)
        std::snprintf(name, kProgramNameSize, "%s %d", stored, current + 1);
    else
        std::memcpy(name, stored, std::strlen(stored) + 1);
}

bool DualFilter::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (index < 0 || index >= kNumPrograms) {
        *text = 0;
        return false;
    }
    char stored[kProgramNameSize];
    loadProgramName(programs[index], stored);
    std::memcpy(text, stored, std::strlen(stored) + 1);
    return true;
}

bool DualFilter::copyProgramToBuffer(int32_t index)
{
    if (index < 0 || index >= kNumPrograms)
        return false;
    if (!copyBuffer) {
        copyBuffer.reset(new (std::nothrow) DualFilterProgram);
        if (!copyBuffer)
            return false;
    }
    copyProgram(programs[index], *copyBuffer);
    return true;
}

bool DualFilter::pasteProgramFromBuffer(int32_t index)
{
    if (index < 0 || index >= kNumPrograms)
        return false;
    if (!copyBuffer)
        return true;
    copyProgram(*copyBuffer, programs[index]);
    snapshot.namesChanged();
    if (index == getProgram())
        setProgram(index);
    return true;
}
