// The effect the host talks to: parameters, programs, MIDI control and the
// audio engine behind them.
#pragma once

#include "AudioEffectX.h"
#include "DualFilterEngine.h"
#include "DualFilterProgram.h"
#include "EngineCommand.h"
#include "EngineCommandInbox.h"
#include "EngineSettings.h"
#include "PanelEffect.h"
#include "PanelPixelsRequest.h"
#include "PanelSnapshot.h"
#include "ParameterIndex.h"
#include "ParameterTable.h"
#include "StateChunk.h"
#include "WorkingValues.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class DualFilter : public AudioEffectX, public PanelEffect {
public:
    explicit DualFilter(audioMasterCallback audioMaster);
    ~DualFilter() override;

    // True when construction could not allocate one of its parts.
    bool failed() const { return constructionFailed; }

    void resume() override;
    void suspend() override;
    void setSampleRate(float) override {}
    void setBlockSizeAndSampleRate(int32_t, float) override {}

    void process(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processBlock(float** inputs, float** outputs, int32_t sampleFrames, bool replacing);

    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    bool getParameterProperties(int32_t index, VstParameterProperties* properties) override;

    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    // isPreset false: the whole bank and the current program index; true:
    // the current program. GUI thread; the bytes live until the next call.
    int32_t getChunk(void** data, bool isPreset) override;
    // Refuses (0) anything but a whole valid chunk, changing nothing; else
    // stores it and applies the current program as setProgram does (1).
    int32_t setChunk(void* data, int32_t size, bool isPreset) override;

    int32_t processEvents(VstEvents* events) override;
    int32_t canDo(char* text) override;
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;

    // Tempo sync of one unit (0 or 1) from a sync-type value.
    void applySync(int unit, float value);
    void checkTempo();

    float getLinkOffset() const { return linkOffset.load(std::memory_order_relaxed); }
    void setLinkOffset(float offset) override;
    float getHostTempo() const { return hostTempo.load(std::memory_order_relaxed); }
    // Cutoff value a MIDI note plays.
    float noteCutoff(int note) const;
    DualFilterProgram& program(int32_t index) { return programs[index]; }
    const DualFilterEngine& getEngine() const { return *engine; }
    const EngineSettings& getEngineSettings() const { return engineSettings; }
    // The curve-1 column last sampled, from the drawing's left edge.
    int32_t getFreeEnvColumn() const { return snapshot.freeEnvColumn(); }

    // The panel that answers the capture request (the attached editor, which
    // the effect forgets before it deletes it); null: none.
    void setPanelPicture(PanelPictureSource* source) { panelPicture = source; }

    // PanelEffect
    const PanelSnapshot& panelSnapshot() const override { return snapshot; }
    void beginParameterEdit(int32_t index) override;
    void setParameterFromPanel(int32_t index, float value) override;
    void endParameterEdit(int32_t index) override;
    bool copyProgramToBuffer(int32_t index) override;
    bool pasteProgramFromBuffer(int32_t index) override;
    void renameProgram(int32_t slot, const char* name) override;
    void setCurvePoint(int curve, int32_t entry, int32_t value) override;
    PresetFileResult loadPresetFile(const std::filesystem::path& path, int32_t slot, BankLoad bankLoad) override;
    PresetFileResult saveProgramFile(const std::filesystem::path& path, int32_t slot) override;

private:
    void apply(const ParameterRecord& record, float value);
    void store(const ParameterRecord& record, float value);
    void send(const EngineCommand& command);
    void applyPendingCommands();
    void applySyncFrom(int unit, float value, bool onAudioThread);
    void sampleFreeEnvAfter(const ParameterRecord& record);
    // Both units' gains from their curves at their working cutoffs; any thread.
    void sampleFreeEnvAtCutoffs();
    // Reads the current program's free-envelope curve of a unit (0 or 1) at a
    // cutoff position into the unit's free-envelope gain.
    void sampleFreeEnv(int unit, float position);
    DualFilterProgram* currentProgramRecord();
    // setProgram's work, on the caller's thread.
    void applyProgram(int32_t index);
    // Around a chunk load: other threads' program changes are deferred from
    // begin to finish, which applies the latest of them, else the program
    // the load chose (`loaded`; none when the chunk was refused).
    void beginStateLoad();
    void finishStateLoad(std::optional<int32_t> loaded);

    bool constructionFailed = false;
    std::array<float, 128> noteFrequencies{};
    std::atomic<float> hostTempo{120.0f};
    std::unique_ptr<DualFilterEngine> engine;
    std::unique_ptr<DualFilterProgram[]> programs;
    std::unique_ptr<DualFilterProgram> copyBuffer;
    std::atomic<float> linkOffset{0.0f};
    WorkingValues values;
    PanelSnapshot snapshot{values};
    PanelPictureSource* panelPicture = nullptr;
    EngineSettings engineSettings;

    EngineCommandInbox pendingCommands;

    std::vector<uint8_t> chunkBytes; // what getChunk last handed out
    // A chunk load under way; program changes meanwhile go to deferredProgram
    // (-1: none). programChanges counts setProgram calls inside their check
    // or their application.
    std::atomic<bool> stateLoading{false};
    std::atomic<int32_t> deferredProgram{-1};
    std::atomic<int32_t> programChanges{0};
};
