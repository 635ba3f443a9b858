/*
 * Carries preset files between disk and the effect's binary interface and turns refusals into a
 * Failure with the exit code that fits. Loading reads the file, applies it and then, on request,
 * checks the values now in the effect. Saving takes three calls in order: beginPresetSave reserves
 * the output, presetOfState captures the bytes, savePreset writes them and commits. Because
 * capture and writing are apart, the effect may change in between without altering the saved file.
 */
#include "PresetOption.h"

#include "Console.h"
#include "PresetTransfer.h"
#include "ValueRangeReport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Compares without regard to case, so Mine.FXB is a bank too; any other extension, or none, means
// a single program.
bool namesABank(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".fxb";
}

} // namespace

std::optional<Failure> loadPreset(HostedEffect& effect, const std::filesystem::path& path, int32_t slot, bool checked,
                                  bool strict)
{
    const auto bytes = loadPresetFile(path);
    if (const auto* refused = std::get_if<PresetFileRefusal>(&bytes))
        return Failure{ExitCode::inputUnreadable, "--load " + path.string() + ": " + refused->message};
    // From here on the effect holds the preset. The range check below reads the values back from
    // the effect, so a refusal under `strict` comes after they were applied and does not undo
    // them.
    const auto applied = applyPresetFile(effect.record(), std::get<std::vector<uint8_t>>(bytes), slot);
    if (const auto* refused = std::get_if<PresetFileRefusal>(&applied))
        return Failure{ExitCode::inputUnsupported, "--load " + path.string() + ": " + refused->message};
    const Console console(false);
    if (const std::string& notice = std::get<PresetApplied>(applied).notice; !notice.empty())
        console.warn("--load " + path.string() + ": " + notice);
    if (!checked)
        return std::nullopt;
    const std::vector<std::string> outside = valuesOutsideRanges(effect);
    if (outside.empty())
        return std::nullopt;
    // All offending values go into one message, a line for each, so the user sees them together
    // instead of one per run.
    if (strict) {
        std::string message = "--load " + path.string() + " --strict: values outside their ranges";
        for (const std::string& line : outside)
            message += "\n  " + line;
        return Failure{ExitCode::valuesOutOfRange, message};
    }
    for (const std::string& line : outside)
        console.warn("--load " + path.string() + ": " + line);
    return std::nullopt;
}

// options.savePreset must be set, as it is dereferenced unchecked. `audioOutputs` is taken by
// value so that the pictures can be appended without touching the caller's list.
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

std::variant<std::vector<uint8_t>, Failure> presetOfState(const std::filesystem::path& path, HostedEffect& effect)
{
    // The program number is asked of the effect at this moment, so a program change before the
    // call decides which program is saved.
    auto file = namesABank(path)
                    ? presetFileOfBank(effect.record())
                    : presetFileOfProgram(effect.record(), static_cast<int32_t>(effect.dispatch(effGetProgram)));
    if (const auto* refused = std::get_if<PresetFileRefusal>(&file))
        return Failure{ExitCode::pluginUnusable, "--save " + path.string() + ": " + refused->message};
    return std::move(std::get<std::vector<uint8_t>>(file));
}

std::optional<Failure> savePreset(SafeOutput& output, const std::filesystem::path& path,
                                  const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(output.temporaryPath().c_str(), "wb");
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const int error = errno;
    // fclose flushes the last buffered bytes, so a full disk may show only here. It stands left of
    // && so that the file is closed even after a short write.
    if (out)
        written = std::fclose(out) == 0 && written;
    if (!written)
        return Failure{ExitCode::outputUnwritable, "cannot write the preset " + path.string() + ": " +
                                                       std::strerror(out ? errno : error)};
    // Only a fully written and closed temporary file gets as far as commit.
    Failure failure;
    if (!output.commit(failure))
        return failure;
    return std::nullopt;
}
