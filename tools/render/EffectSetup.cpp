/*
 * Loads a plug-in and brings it to the state in which a render starts. loadEffect turns away
 * binaries whose channel counts the render loop can't use, and prepareEffect then applies the
 * options in layers, each one able to override what the layer before it set. Steps that can fail
 * hand back a Failure, and the first one ends the setup. The effect may by then be partly
 * configured, so a caller should not render with it after a failure.
 */
#include "EffectSetup.h"

#include "DemoProgram.h"
#include "ParameterLookup.h"
#include "Platform.h"
#include "PreRoll.h"
#include "PresetOption.h"
#include "SettingValue.h"

#include <variant>

namespace {

constexpr int32_t kMaxChannels = 64;

std::optional<Failure> checkProgram(HostedEffect& effect, const ProgramChoice& program)
{
    // Program numbers start at 0, so with 3 programs an index of 3 is refused. The demo has no
    // index to check. This runs before a preset is loaded, so a bad number is reported without
    // touching the effect's programs.
    const int32_t count = effect.record().numPrograms;
    if (program.demo || program.index < count)
        return std::nullopt;
    return Failure{ExitCode::usage, "--program " + std::to_string(program.index) + ": the plug-in has programs 0 to " +
                                        std::to_string(count - 1)};
}

std::optional<Failure> selectProgram(HostedEffect& effect, const ProgramChoice& program, ParameterLookup& lookup)
{
    if (!program.demo) {
        effect.dispatch(effSetProgram, 0, program.index);
        return std::nullopt;
    }
    // The demo is not one of the plug-in's own programs: its values are written, by parameter
    // name, over whichever program is current. A missing name stops the loop with the earlier
    // values already set.
    for (const NamedSetting& setting : demoProgram()) {
        const auto index = lookup.find(setting.name);
        if (!index)
            return Failure{ExitCode::usage, std::string("the demo program needs a parameter named '") + setting.name +
                                                "', which this plug-in does not have"};
        effect.setParameter(*index, setting.value);
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path defaultPluginPath(const char* argv0)
{
    return executablePath(argv0).parent_path() / pluginFileName("DualFilter");
}

std::unique_ptr<HostedEffect> loadEffect(const std::filesystem::path& path, Failure& failure)
{
    // The error_code overloads report trouble without throwing; a path that cannot be examined
    // counts as missing here.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        failure = {ExitCode::pluginUnusable, "no plug-in at " + path.string() + " (build it, or give --plugin PATH)"};
        return nullptr;
    }
    // A bare file name must not send the system loader searching its library path.
    const auto located = std::filesystem::absolute(path, ignored);
    std::string error;
    auto effect = HostedEffect::load(located.string(), error);
    if (!effect) {
        failure = {ExitCode::pluginUnusable, "cannot load the plug-in: " + error};
        return nullptr;
    }
    const AEffect& record = effect->record();
    // An effect without inputs passes, but one output is the minimum because EffectStream reads
    // outputs[0] unconditionally.
    if (record.numOutputs < 1 || record.numOutputs > kMaxChannels || record.numInputs < 0 ||
        record.numInputs > kMaxChannels) {
        failure = {ExitCode::pluginUnusable, path.string() + ": a plug-in with " + std::to_string(record.numInputs) +
                                                 " inputs and " + std::to_string(record.numOutputs) +
                                                 " outputs cannot render a stereo file"};
        return nullptr;
    }
    return effect;
}

std::optional<Failure> prepareEffect(HostedEffect& effect, const RenderOptions& options,
                                     std::optional<ProgramChoice> program)
{
    // Told to the effect even when a file at another rate is fed to it unconverted.
    effect.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(kEffectSampleRate));
    effect.dispatch(effSetBlockSize, 0, options.blockSize);
    ParameterLookup lookup(effect);
    const bool checked = hasDualFilterParameters(effect);
    if (program)
        if (auto failure = checkProgram(effect, *program))
            return failure;
    // The file first, so that -p and -s change what it set.
    if (options.loadPreset) {
        // The demo's settings on top of a loaded program would play neither,
        // under the loaded program's name.
        if (program && program->demo)
            return Failure{ExitCode::usage, "--load " + options.loadPreset->string() +
                                                " with -p demo: the demo program is not in the file; give -p N to "
                                                "pick one of its programs, or leave out -p"};
        // Without a program from the user, the one current before the load is passed on.
        const bool programNamed = program.has_value();
        if (auto failure = loadPreset(effect, *options.loadPreset,
                                      programNamed ? program->index : static_cast<int32_t>(effect.dispatch(effGetProgram)),
                                      checked, options.strict))
            return failure;
    }
    if (program)
        if (auto failure = selectProgram(effect, *program, lookup))
            return failure;
    // Applied in the order given, so for a parameter named twice the later value stands.
    for (const ParameterSetting& setting : options.settings) {
        const auto index = lookup.find(setting.target);
        if (!index)
            return Failure{ExitCode::usage, "--set: " + lookup.describeMissing(setting.target)};
        const auto value = settingValue(*index, setting.target, setting.value, checked);
        if (const auto* failure = std::get_if<Failure>(&value))
            return *failure;
        effect.setParameter(*index, std::get<float>(value));
    }
    // DualFilter glides toward a setting; selecting its program again (which
    // now holds the settings) puts them in place at once, as a load of the
    // saved state does.
    if (checked && (!options.settings.empty() || (program && program->demo)))
        effect.dispatch(effSetProgram, 0, effect.dispatch(effGetProgram));
    if (options.tempo)
        effect.setTempo(*options.tempo);
    // Resume and pre-roll come last, so that the silence runs through the effect with its final
    // settings and tempo.
    effect.resume();
    preRoll(effect, options.blockSize);
    return std::nullopt;
}
