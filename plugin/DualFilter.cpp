#include "DualFilter.h"

#include "PanelPixelsRequest.h"
#include "ParameterMapping.h"

#include <new>

namespace {

constexpr int32_t kUniqueId = fourCharCode('V', 'r', 'e', 'l');

void fillNoteFrequencies(std::array<float, 128>& table)
{
    // The running product stays in double; each entry is rounded on its own,
    // so note 69 is exactly 440.
    double frequency = 8.175798915636872;
    for (float& entry : table) {
        entry = static_cast<float>(frequency);
        frequency *= 1.059463094359;
    }
}

} // namespace

DualFilter::DualFilter(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams)
{
    curProgram.store(-1, std::memory_order_relaxed); // the first selection counts as a change
    fillNoteFrequencies(noteFrequencies);
    engine.reset(new (std::nothrow) DualFilterEngine(engineSettings));
    programs.reset(new (std::nothrow) DualFilterProgram[kNumPrograms]);
    if (!engine || !programs) {
        constructionFailed = true;
        return;
    }
    snapshot.setSources(programs.get(), engine.get());
    send({EngineCommand::Kind::setSampleRate, 0, 0, getSampleRate()});
    applyProgram(0); // the host does not know the effect yet: no display update

    setNumInputs(2);
    setNumOutputs(2);
    hasVu();
    canProcessReplacing();
    canMono();
    programsAreChunks();
    setUniqueID(kUniqueId);
    suspend();
}

DualFilter::~DualFilter()
{
    // The editor goes first: while it closes it may still read the snapshot.
    AEffEditor* owned = getEditor();
    panelPicture = nullptr;
    setEditor(nullptr);
    delete owned;
}

void DualFilter::resume()
{
    wantEvents(1);
    send({EngineCommand::Kind::setSampleRate, 0, 0, getSampleRate()});
}

void DualFilter::suspend() {}

void DualFilter::send(const EngineCommand& command)
{
    pendingCommands.send(command);
}

void DualFilter::applyPendingCommands()
{
    pendingCommands.deliver([this](const EngineCommand& command) { engine->apply(command); });
}

void DualFilter::process(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, false);
}

void DualFilter::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, true);
}

void DualFilter::processBlock(float** inputs, float** outputs, int32_t sampleFrames, bool replacing)
{
    applyPendingCommands();
    checkTempo();
    engine->processBlock(inputs, outputs, sampleFrames, replacing);
}

intptr_t DualFilter::vendorSpecific(int32_t index, intptr_t, void* ptr, float)
{
    if (index == kPanelPixelsRequest && ptr && panelPicture)
        return panelPicture->copyPanelPixels(*static_cast<PanelPixels*>(ptr)) ? 1 : 0;
    return 0;
}
