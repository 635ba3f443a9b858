#include "DualFilter.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

struct ProgramStep {
    int32_t index;
    bool snaps; // the smoothed value jumps to the program's value: no glide
    SmoothedValue smoothed;
};

// The order carries meaning: Link and its offset are in place before the
// cutoffs, cutoff 2 comes after cutoff 1, each sync type after its speed.
constexpr ProgramStep kProgramOrder[] = {
    {kCutoff, true, SmoothedValue::cutoff1},
    {kReso, true, SmoothedValue::reso1},
    {kSpeed, false, {}},
    {kLfoAmount, false, {}},
    {kSyncType, false, {}},
    {kFilterType, false, {}},
    {kGain, true, SmoothedValue::gain1},
    {kEnvFollowAmt, false, {}},
    {kEnvFollowAtt, false, {}},
    {kEnvFollowRel, false, {}},
    {kEnvFollowType, false, {}},
    {kLfoShape, false, {}},
    {kCutoff2, true, SmoothedValue::cutoff2},
    {kReso2, true, SmoothedValue::reso2},
    {kSpeed2, false, {}},
    {kLfoAmount2, false, {}},
    {kSyncType2, false, {}},
    {kFilterType2, false, {}},
    {kGain2, true, SmoothedValue::gain2},
    {kEnvFollow2Amt, false, {}},
    {kEnvFollow2Att, false, {}},
    {kEnvFollow2Rel, false, {}},
    {kEnvFollow2Type, false, {}},
    {kEnvFollow2TrackSrc, false, {}},
    {kLfoShape2, false, {}},
    {kFxOn2, false, {}},
    {kFxOn, false, {}},
    {kDrive, true, SmoothedValue::drive},
    {kShape, false, {}},
    {kVol, true, SmoothedValue::vol},
};

} // namespace

void DualFilter::setProgram(int32_t index)
{
    if (index < 0 || index >= kNumPrograms)
        return;
    curProgram.store(index, std::memory_order_relaxed);

    // Applying kCutoff with Link on rewrites the program's cutoff 2; reading
    // every value first lets the stored cutoff 2 win, as it must.
    const DualFilterProgram& record = programs[index];
    float stored[kNumStoredParams] = {};
    for (int32_t i = 0; i < kNumStoredParams; ++i)
        if (isStoredParameter(i))
            stored[i] = loadField(record, programField(i));

    setParameter(kRouting, stored[kRouting]);
    setParameter(kLink, stored[kLink]);
    setParameter(kFreeEnvOn, stored[kFreeEnvOn]);
    linkOffset.store(loadField(record, &DualFilterProgram::linkOffset), std::memory_order_relaxed);
    for (const ProgramStep& step : kProgramOrder) {
        setParameter(step.index, stored[step.index]);
        if (step.snaps)
            send({EngineCommand::Kind::snapSmoothed, 0, static_cast<int32_t>(step.smoothed), stored[step.index]});
    }
    showProgramInEditor();
}

void DualFilter::showProgramInEditor()
{
    // The editor's free-envelope drawing and program list come with the editor.
}

void DualFilter::setProgramName(char* name)
{
    if (DualFilterProgram* record = currentProgramRecord())
        setProgramNameText(*record, name);
}

void DualFilter::getProgramName(char* name)
{
    const int32_t current = getProgram();
    if (current < 0 || current >= kNumPrograms) {
        *name = 0;
        return;
    }
    const char* stored = programs[current].name;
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
    std::memcpy(text, programs[index].name, std::strlen(programs[index].name) + 1);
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
    if (copyBuffer)
        copyProgram(*copyBuffer, programs[index]);
    return true;
}
