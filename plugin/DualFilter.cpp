#include "DualFilter.h"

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
    engine.reset(new (std::nothrow) DualFilterEngine(values, freeEnvGains));
    programs.reset(new (std::nothrow) DualFilterProgram[kNumPrograms]);
    if (!engine || !programs) {
        constructionFailed = true;
        return;
    }
    send({EngineCommand::Kind::setSampleRate, 0, 0, getSampleRate()});
    setProgram(0);

    setNumInputs(2);
    setNumOutputs(2);
    hasVu();
    canProcessReplacing();
    canMono();
    setUniqueID(kUniqueId);
    suspend();
}

DualFilter::~DualFilter() = default;

void DualFilter::resume()
{
    wantEvents(1);
    send({EngineCommand::Kind::setSampleRate, 0, 0, getSampleRate()});
}

void DualFilter::suspend() {}

void DualFilter::send(const EngineCommand& command)
{
    if (!pendingCommands.push(command))
        rebuildNeeded.store(true, std::memory_order_release);
}

void DualFilter::applyPendingCommands()
{
    EngineCommand command;
    while (pendingCommands.pop(command))
        engine->apply(command);
    if (rebuildNeeded.exchange(false, std::memory_order_acquire))
        rebuildEngineFromWorkingValues();
}

void DualFilter::rebuildEngineFromWorkingValues()
{
    using Kind = EngineCommand::Kind;
    struct UnitParameters {
        int32_t amount, speed, sync, shape, type, attack, release;
    };
    constexpr UnitParameters kUnits[2] = {
        {kLfoAmount, kSpeed, kSyncType, kLfoShape, kFilterType, kEnvFollowAtt, kEnvFollowRel},
        {kLfoAmount2, kSpeed2, kSyncType2, kLfoShape2, kFilterType2, kEnvFollow2Att, kEnvFollow2Rel},
    };
    for (uint8_t unit = 0; unit < 2; ++unit) {
        const UnitParameters& p = kUnits[unit];
        engine->apply({Kind::setLfoDepth, unit, 0, lfoDepthOf(values.get(p.amount))});
        engine->apply({Kind::setLfoSpeed, unit, 0, lfoSpeedOf(values.get(p.speed))});
        applySyncFrom(unit, values.get(p.sync), true);
        engine->apply({Kind::setLfoShape, unit, lfoShapeOf(values.get(p.shape)), 0.0f});
        engine->apply({Kind::setFilterType, unit, filterTypeOf(values.get(p.type)), 0.0f});
        if (float attack = values.get(p.attack); attack != 0.0f)
            engine->apply({Kind::setAttackCoef, unit, 0, attackCoefficient(attack)});
        if (float release = values.get(p.release); release != 0.0f)
            engine->apply({Kind::setReleaseCoef, unit, 0, releaseCoefficient(release)});
    }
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
