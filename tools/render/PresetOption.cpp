#include "PresetOption.h"

#include "PresetTransfer.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

bool namesABank(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".fxb";
}

} // namespace

std::optional<Failure> loadPreset(HostedEffect& effect, const std::filesystem::path& path, int32_t slot)
{
    const auto bytes = loadPresetFile(path);
    if (const auto* refused = std::get_if<PresetFileRefusal>(&bytes))
        return Failure{ExitCode::inputUnreadable, "--load " + path.string() + ": " + refused->message};
    const auto applied = applyPresetFile(effect.record(), std::get<std::vector<uint8_t>>(bytes), slot);
    if (const auto* refused = std::get_if<PresetFileRefusal>(&applied))
        return Failure{ExitCode::inputUnsupported, "--load " + path.string() + ": " + refused->message};
    return std::nullopt;
}

std::unique_ptr<SafeOutput> beginPresetSave(const RenderOptions& options,
                                            const std::vector<std::filesystem::path>& inputs,
                                            std::vector<std::filesystem::path> audioOutputs, Failure& failure)
{
    for (const auto& picture : {options.plot, options.panel})
        if (picture)
            audioOutputs.push_back(*picture);
    return beginSideOutput("--save", *options.savePreset, inputs, audioOutputs, "name the preset FILE.fxp or FILE.fxb",
                           failure);
}

std::optional<Failure> savePreset(SafeOutput& output, const std::filesystem::path& path, HostedEffect& effect)
{
    const auto file = namesABank(path)
                          ? presetFileOfBank(effect.record())
                          : presetFileOfProgram(effect.record(), static_cast<int32_t>(effect.dispatch(effGetProgram)));
    if (const auto* refused = std::get_if<PresetFileRefusal>(&file))
        return Failure{ExitCode::pluginUnusable, "--save " + path.string() + ": " + refused->message};
    const auto& bytes = std::get<std::vector<uint8_t>>(file);
    std::ofstream out(output.temporaryPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        return Failure{ExitCode::outputUnwritable, "cannot write the preset " + path.string()};
    Failure failure;
    if (!output.commit(failure))
        return failure;
    return std::nullopt;
}
