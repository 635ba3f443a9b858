/*
 * Loads a plug-in library, runs its entry point and plays the host for the effect it returns.
 * Calls go out through dispatch and the two processing methods; calls coming back arrive at a
 * static callback that finds the HostedEffect through the effect's user pointer and hands them to
 * answer, which records edits or replies from the object's state. Loading must succeed first,
 * since outgoing calls go through the effect pointer it sets.
 */
#include "HostedEffect.h"

#include <cstring>

namespace {

// While `main` runs the effect has no record yet to carry the host pointer.
thread_local HostedEffect* loadingHost = nullptr;

constexpr size_t kTextBufferSize = 256; // far beyond what the interface promises, as hosts allocate

} // namespace

std::unique_ptr<HostedEffect> HostedEffect::load(const std::string& path, std::string& error, intptr_t hostVersion)
{
    std::unique_ptr<HostedEffect> host(new HostedEffect);
    // Set before the entry point runs, since the plug-in may ask for the version from inside it.
    host->hostVersion = hostVersion;
    host->library = PluginLibrary::open(path, error);
    if (!host->library)
        return nullptr;
    auto entry = reinterpret_cast<VstPluginMainProc>(host->library->symbol("main"));
    if (!entry) {
        error = path + " has no entry point 'main'";
        return nullptr;
    }
    loadingHost = host.get();
    AEffect* effect = entry(&HostedEffect::hostCallback);
    loadingHost = nullptr;
    if (!effect) {
        error = path + ": the plug-in made no effect";
        return nullptr;
    }
    if (effect->magic != kEffectMagic) {
        error = path + ": not a VST 2 effect";
        return nullptr;
    }
    // From here the callback finds this object through the effect, as it must for calls made
    // during effOpen below.
    effect->user = host.get();
    // Stored only after the checks, so the destructor sends effClose only to an effect that passed
    // them.
    host->effect = effect;
    host->dispatch(effOpen);
    return host;
}

HostedEffect::~HostedEffect()
{
    if (effect)
        dispatch(effClose);
}

intptr_t HostedEffect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

std::string HostedEffect::text(int32_t opcode, int32_t index)
{
    char buffer[kTextBufferSize] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[kTextBufferSize - 1] = 0;
    return buffer;
}

std::string HostedEffect::programNameIndexed(int32_t index)
{
    char buffer[kTextBufferSize] = {};
    dispatch(effGetProgramNameIndexed, index, 0, buffer);
    buffer[kTextBufferSize - 1] = 0;
    return buffer;
}

bool HostedEffect::canDo(const std::string& capability)
{
    // The dispatcher takes a plain void pointer, so the text goes in as a writable copy. Only an
    // answer of 1 counts as yes; 0 and negative answers are both false.
    std::string copy = capability;
    return dispatch(effCanDo, 0, 0, copy.data()) == 1;
}

void HostedEffect::processReplacing(float** inputs, float** outputs, int32_t frames)
{
    effect->processReplacing(effect, inputs, outputs, frames);
}

void HostedEffect::process(float** inputs, float** outputs, int32_t frames)
{
    effect->process(effect, inputs, outputs, frames);
}

void HostedEffect::sendMidi(const std::vector<std::array<unsigned char, 3>>& messages, int32_t deltaFrames)
{
    // Sized up front so the event addresses stored in the list stay put. Events and list live only
    // until this method returns, so the effect must not keep the pointers.
    std::vector<VstMidiEvent> midiEvents(messages.size());
    // VstEvents ends in a two-pointer array that stands for numEvents pointers.
    std::vector<char> storage(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = static_cast<int32_t>(messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        VstMidiEvent& event = midiEvents[i];
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.deltaFrames = deltaFrames;
        for (int b = 0; b < 3; ++b)
            event.midiData[b] = static_cast<char>(messages[i][static_cast<size_t>(b)]);
        list->events[i] = reinterpret_cast<VstEvent*>(&event);
    }
    dispatch(effProcessEvents, 0, 0, list);
}

intptr_t VSTCALLBACK HostedEffect::hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                                void*, float opt)
{
    // Before the user pointer is set, the fallback works only on the thread running load, because
    // loadingHost is thread-local.
    HostedEffect* host = effect && effect->user ? static_cast<HostedEffect*>(effect->user) : loadingHost;
    if (!host)
        return opcode == audioMasterVersion ? 2400 : 0;
    return host->answer(opcode, index, value, opt);
}

intptr_t HostedEffect::answer(int32_t opcode, int32_t index, intptr_t, float opt)
{
    switch (opcode) {
    case audioMasterVersion:
        return hostVersion;
    case audioMasterAutomate:
        automationEvents.push_back({index, opt});
        // Automation goes into both lists; this one keeps its order relative to the begin and end
        // edits.
        editRequests.push_back({opcode, index, opt});
        return 0;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        editRequests.push_back({opcode, index, 0.0f});
        return 0;
    case audioMasterIdle:
        if (idleHandler)
            idleHandler();
        return 0;
    case audioMasterWantMidi:
        ++wantMidiCount;
        return 1;
    case audioMasterGetTime:
        ++timeQueryCount;
        if (tempo <= 0.0)
            return 0;
        timeInfo = {};
        timeInfo.sampleRate = 44100.0;
        timeInfo.tempo = tempo;
        timeInfo.flags = kVstTempoValid;
        // Points at a member, so it outlives this call, but the next query overwrites it.
        return reinterpret_cast<intptr_t>(&timeInfo);
    case audioMasterGetSampleRate:
        return 44100;
    default:
        return 0;
    }
}
