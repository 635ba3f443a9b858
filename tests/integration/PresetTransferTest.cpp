// Preset files through the built binary: saved from one instance, loaded into
// a fresh one, which must then hold the same state and sound the same.
#include "PluginFixture.h"
#include "PresetTransfer.h"
#include "TestSignal.h"

#include "ParameterIndex.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The effect as a host sees one without chunks: its record with the flag
// cleared. The dispatcher finds the effect through `object`, so calls work.
AEffect withoutChunks(const AEffect& record)
{
    AEffect copy = record;
    copy.flags &= ~effFlagsProgramChunks;
    return copy;
}

// Fetches the effect's state as a chunk: index 0 asks for the whole bank, 1 for the current
// program. The bytes are copied because the pointer leads to memory the plug-in owns. An empty
// result means that it gave none.
Bytes chunkOf(HostedEffect& effect, int32_t index)
{
    void* data = nullptr;
    const intptr_t size = effect.dispatch(effGetChunk, index, 0, &data);
    if (size <= 0 || !data)
        return {};
    return Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

// Unwraps a result. A refusal is recorded as a failure with its message, but the test runs on with
// a default value, so later checks may fail as a consequence.
template <class Value>
Value valueOf(const std::variant<Value, PresetFileRefusal>& result)
{
    if (const auto* refused = std::get_if<PresetFileRefusal>(&result)) {
        ADD_FAILURE() << refused->message;
        return {};
    }
    return std::get<Value>(result);
}

// Takes the name by value because the dispatcher wants a writable pointer, which a copy can give.
// It renames the current program.
void setName(HostedEffect& effect, std::string name)
{
    effect.dispatch(effSetProgramName, 0, 0, name.data());
}

// Programs 2 and 5 changed and renamed (a filter type above 1 among them),
// program 5 current. Link stays off: list forms cannot carry its offset.
void shapeBank(HostedEffect& effect)
{
    // Parameters and names go to the current program, so each selection must come before the
    // settings meant for it.
    effect.dispatch(effSetProgram, 0, 2);
    effect.setParameter(kCutoff, 0.3f);
    effect.setParameter(kReso, 0.7f);
    effect.setParameter(kFilterType, 5.0f);
    setName(effect, "Deep Sweep");
    effect.dispatch(effSetProgram, 0, 5);
    effect.setParameter(kCutoff2, 0.15f);
    effect.setParameter(kDrive, 0.8f);
    effect.setParameter(kFilterType2, 12.0f);
    effect.setParameter(kRouting, 1.0f);
    setName(effect, "Crunch");
}

// The output from the current program, applied afresh so that no glide
// left by earlier settings counts.
uint64_t outputDigest(HostedEffect& effect)
{
    effect.dispatch(effSetProgram, 0, effect.dispatch(effGetProgram));
    effect.resume();
    constexpr int32_t kBlock = 512;
    std::vector<float> inLeft(kBlock), inRight(kBlock), outLeft(kBlock), outRight(kBlock);
    SampleDigest digest;
    // Eight blocks, 4096 frames in all. The test signal depends only on the frame position, so two
    // instances get the same input and equal digests mean equal output.
    for (int64_t done = 0; done < 8 * kBlock; done += kBlock) {
        fillTestSignal(static_cast<uint64_t>(done), kBlock, inLeft.data(), inRight.data());
        float* inputs[2] = {inLeft.data(), inRight.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        effect.processReplacing(inputs, outputs, kBlock);
        digest.add(outLeft.data(), kBlock);
        digest.add(outRight.data(), kBlock);
    }
    return digest.value();
}

} // namespace

// Saves from a shaped instance and loads into a fresh one in four forms: program or bank, as a
// chunk or as a parameter list. Clearing the chunk flag in a copied record is what selects the
// list forms.
TEST(PresetTransfer, RoundTripsIntoAFreshInstance)
{
    const struct {
        const char* form;
        bool bank, chunks;
    } cases[] = {{"program chunk", false, true},
                 {"bank chunk", true, true},
                 {"program list", false, false},
                 {"bank list", true, false}};
    for (const auto& form : cases) {
        SCOPED_TRACE(form.form);
        auto source = loadPlugin(), copy = loadPlugin();
        ASSERT_TRUE(source && copy);
        shapeBank(*source);
        // The copies live as long as the loop body, so the references chosen below stay valid
        // whichever form is tested.
        AEffect plainSource = withoutChunks(source->record()), plainCopy = withoutChunks(copy->record());
        AEffect& from = form.chunks ? source->record() : plainSource;
        AEffect& into = form.chunks ? copy->record() : plainCopy;

        const Bytes file = valueOf(form.bank ? presetFileOfBank(from) : presetFileOfProgram(from, 5));
        // Saving must leave the source on the program it was on.
        EXPECT_EQ(source->dispatch(effGetProgram), 5);
        const auto applied = valueOf(applyPresetFile(into, file, 5));
        EXPECT_EQ(applied.what, form.bank ? "a bank of 16 programs" : "program \"Crunch\" into slot 5");

        EXPECT_EQ(copy->dispatch(effGetProgram), 5);
        // A program file carries one slot, so only the current program's chunk is compared; a bank
        // file is held to the full bank chunk.
        EXPECT_EQ(chunkOf(*copy, form.bank ? 0 : 1), chunkOf(*source, form.bank ? 0 : 1));
        // A filter type is stored as its number, not scaled to 0 to 1, so 12 must come through the
        // file unclamped.
        EXPECT_EQ(copy->getParameter(kFilterType2), 12.0f);
        EXPECT_EQ(outputDigest(*copy), outputDigest(*source));
        // The same state makes the same file again.
        EXPECT_EQ(valueOf(form.bank ? presetFileOfBank(into) : presetFileOfProgram(into, 5)), file);
    }
}

TEST(PresetTransfer, SavingAnotherSlotLeavesTheCurrentProgram)
{
    auto source = loadPlugin(), copy = loadPlugin();
    ASSERT_TRUE(source && copy);
    shapeBank(*source);
    // Saves program 2 while 5 is current, first with chunks and then as a list. Either way the
    // current program must still be 5 afterwards.
    for (AEffect record : {source->record(), withoutChunks(source->record())}) {
        const Bytes file = valueOf(presetFileOfProgram(record, 2));
        EXPECT_EQ(source->dispatch(effGetProgram), 5);
        valueOf(applyPresetFile(copy->record(), file, 9));
        EXPECT_EQ(copy->programNameIndexed(9), "Deep Sweep");
        // getParameter takes no slot and reads the current program, so finding 5 here also shows
        // that the load left slot 9 selected.
        EXPECT_EQ(copy->getParameter(kFilterType), 5.0f);
    }
}

// A list sets the values it holds, in the slot it is loaded into, even when it
// holds a PresetSelect value that points elsewhere; the rest stays.
TEST(PresetTransfer, ListProgramSetsWhatItHoldsInItsSlot)
{
    auto effect = loadPlugin();
    ASSERT_TRUE(effect);
    effect->dispatch(effSetProgram, 0, 2);
    effect->setParameter(kDrive, 0.4f);
    // The six values fill parameters 0 to 5. The fifth is PresetSelect, where 10/15 stands for
    // program 10, while the file is loaded into slot 2. Drive lies beyond the list and keeps its
    // 0.4.
    const ProgramParameterPreset program{"Short List", {0.3f, 0.7f, 0.0f, 0.0f, 10.0f / 15.0f, 0.9f}};
    const Bytes file = writeProgramParameterFile(program, effect->record().uniqueID, 1);
    valueOf(applyPresetFile(effect->record(), file, 2));
    EXPECT_EQ(effect->dispatch(effGetProgram), 2);
    EXPECT_EQ(effect->programName(), "Short List");
    EXPECT_EQ(effect->getParameter(kCutoff), 0.3f);
    EXPECT_EQ(effect->getParameter(kReso), 0.7f);
    EXPECT_EQ(effect->getParameter(kFxOn), 0.9f);
    EXPECT_EQ(effect->getParameter(kDrive), 0.4f);
    // Program 10 still has its default name, so the PresetSelect value did not divert the load.
    EXPECT_EQ(effect->programNameIndexed(10), "Init");
}

// Tries files and slots that cannot be loaded, each on a fresh instance, and compares the full
// message. The bank chunk and the program number taken before and after must match, so a refusal
// may not leave a half-applied state.
TEST(PresetTransfer, RefusalsSayWhyInOneLineAndChangeNothing)
{
    auto source = loadPlugin();
    ASSERT_TRUE(source);
    shapeBank(*source);
    const int32_t id = source->record().uniqueID;
    const Bytes program = valueOf(presetFileOfProgram(source->record(), 5));
    const Bytes bank = valueOf(presetFileOfBank(source->record()));
    // Bytes that are no state of the plug-in. Wrapped in a well-formed file they pass the file
    // checks, so the refusal has to come from the effect itself.
    const Bytes garbage(100, 0xAB);

    const struct {
        const char* what;
        Bytes file;
        int32_t slot;
        bool withoutChunks;
        std::string message;
    } cases[] = {
        {"another plug-in's program", writeProgramChunkFile("X", garbage, fourCharCode('O', 't', 'h', 'r'), 1), 0,
         false, "a preset for another plug-in (id 'Othr')"},
        {"a cut file", Bytes(bank.begin(), bank.begin() + 200), 0, false, "the file says 28500 bytes but holds 200"},
        {"a program chunk the effect refuses", writeProgramChunkFile("X", garbage, id, 1), 3, false,
         "the plug-in refused the program's state (100 bytes): it cannot read it, so it is damaged or was saved by a "
         "version or plug-in this one does not know"},
        {"a bank chunk the effect refuses", writeBankChunkFile(0, 16, garbage, id, 1), 0, false,
         "the plug-in refused the bank's state (100 bytes): it cannot read it, so it is damaged or was saved by a "
         "version or plug-in this one does not know"},
        {"a slot beyond the bank", program, 16, false, "there is no program slot 16 (the plug-in has 0 to 15)"},
        {"a negative slot", program, -1, false, "there is no program slot -1 (the plug-in has 0 to 15)"},
        {"a chunk program without chunks", program, 0, true,
         "the plug-in does not take chunks, so it cannot load this program"},
        {"a chunk bank without chunks", bank, 0, true,
         "the plug-in does not take chunks, so it cannot load this bank"},
    };
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.what);
        auto effect = loadPlugin();
        ASSERT_TRUE(effect);
        // Program 7 is neither the start program nor a slot used by the cases, so a refused load
        // that moved the selection would show.
        effect->dispatch(effSetProgram, 0, 7);
        const Bytes before = chunkOf(*effect, 0);
        AEffect plain = withoutChunks(effect->record());
        const auto result = applyPresetFile(refusal.withoutChunks ? plain : effect->record(), refusal.file, refusal.slot);
        const auto* refused = std::get_if<PresetFileRefusal>(&result);
        // Stops here if the load was accepted, since the next line reads through the pointer.
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->message, refusal.message);
        EXPECT_EQ(chunkOf(*effect, 0), before);
        EXPECT_EQ(effect->dispatch(effGetProgram), 7);
    }
}

TEST(PresetTransfer, SavingRefusesSlotsOutsideTheBank)
{
    auto effect = loadPlugin();
    ASSERT_TRUE(effect);
    // One below the first slot, one past the last, and the largest value, where adding 1 to the
    // slot would overflow.
    for (int32_t slot : {-1, 16, INT32_MAX}) {
        const auto result = presetFileOfProgram(effect->record(), slot);
        ASSERT_TRUE(std::holds_alternative<PresetFileRefusal>(result));
        EXPECT_EQ(std::get<PresetFileRefusal>(result).message,
                  "there is no program slot " + std::to_string(slot) + " (the plug-in has 0 to 15)");
    }
}
