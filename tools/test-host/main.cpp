// dualfilter-host: loads a VST 2 plug-in binary as a host does and runs a
// script of commands against it, printing what the host sees.
#include "HostedEffect.h"
#include "PanelCapture.h"
#include "ParameterLookup.h"
#include "PngWriter.h"
#include "PresetTransfer.h"
#include "TestSignal.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed for --help, for a call without arguments and after an unknown command. The command names
// are matched by hand in Script::runCommand, so the two have to be kept in step.
const char* kUsage =
    "usage: dualfilter-host PLUGIN COMMAND...\n"
    "Loads PLUGIN (a VST 2 binary) through its 'main' entry and runs the commands in order:\n"
    "  info                  the effect record and plug-in answers\n"
    "  params                every parameter: index, name, label, display, value\n"
    "  programs              every program name\n"
    "  set PARAM VALUE       setParameter\n"
    "  get PARAM             getParameter\n"
    "  program N             select program N (effSetProgram)\n"
    "  name TEXT             rename the current program\n"
    "  midi STATUS D1 D2     deliver one MIDI message (numbers, 0x.. for hex)\n"
    "  tempo BPM             tempo the host reports (0: no time information)\n"
    "  resume | suspend      effMainsChanged\n"
    "  process FRAMES [BLOCK]  run FRAMES of the built-in test signal (default blocks of 512)\n"
    "  digest                FNV-1a digest of every output sample so far\n"
    "  dump                  the output samples of the last process command\n"
    "  chunk-get bank|program FILE  write the effect's chunk (effGetChunk) to FILE and\n"
    "                        print its size and digest\n"
    "  chunk-set bank|program FILE  hand FILE to the effect as a chunk (effSetChunk),\n"
    "                        printing its answer (1 taken, 0 refused)\n"
    "  preset-load FILE [SLOT]  load a .fxp into program SLOT (default: the current\n"
    "                        one) or a .fxb into the bank; a refusal fails the script\n"
    "  preset-save program|bank FILE  save the current program (.fxp) or the bank (.fxb)\n"
    "  panel FILE.png        a picture of the editor's panel as it stands (the editor\n"
    "                        opens without a window and stays open from then on)\n"
    "PARAM is an index, passed on as it is (also one the plug-in does not have), or a\n"
    "parameter name, without regard to case or surrounding blanks ('cutoff', 'FX On/Off').\n"
    "example: dualfilter-host ./DualFilter.so info set cutoff 0.3 set 33 5 resume process 44100 digest\n";

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Lists the names in table order, separated by single blanks: 0x31 gives "HasEditor CanReplacing
// ProgramChunks". A bit without a table entry adds nothing here, which is why the info command
// prints the raw hex value as well.
std::string flagNames(int32_t flags)
{
    static const struct {
        int32_t flag;
        const char* name;
    } kFlags[] = {{effFlagsHasEditor, "HasEditor"}, {effFlagsHasVu, "HasVu"},
                  {effFlagsCanMono, "CanMono"},     {effFlagsCanReplacing, "CanReplacing"},
                  {effFlagsProgramChunks, "ProgramChunks"}, {effFlagsIsSynth, "IsSynth"}};
    std::string names;
    for (const auto& entry : kFlags)
        if (flags & entry.flag) {
            if (!names.empty())
                names += ' ';
            names += entry.name;
        }
    return names;
}

// Undoes fourCharCode by taking the highest byte first: 0x56737450 becomes "VstP".
std::string fourCc(int32_t value)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
    return text;
}

// Walks the words from left to right with a single cursor. A command takes its own arguments off
// the list, so the word after them is read as the next command. The digest, the frame count, the
// last output and the open panel carry over from one command to the next; the host is only
// referenced and must outlive the script.
class Script {
public:
    Script(HostedEffect& host, std::vector<std::string> words) : host(host), words(std::move(words)) {}

    // Stops at the first command that fails and returns 2. What earlier commands did to the
    // plug-in, printed or wrote to files stays done.
    int run()
    {
        while (position < words.size()) {
            const std::string command = words[position++];
            if (!runCommand(command))
                return 2;
        }
        return 0;
    }

private:
    // Called once the command word itself is consumed, so position already stands on the first
    // argument. For the words "set 0", position is 1 and two arguments are needed: 1 + 2 exceeds
    // 2, and the command is refused before any word is read out of range.
    bool need(size_t count, const std::string& command)
    {
        if (position + count <= words.size())
            return true;
        std::fprintf(stderr, "dualfilter-host: '%s' needs %zu argument(s)\n", command.c_str(), count);
        return false;
    }

    // Accepts a word only if the conversion uses all of it: "0.3" passes, "12abc" stops at the a
    // and is refused, and an empty word fails because end never moves. It prints nothing, so
    // callers can also use it to test whether an optional argument is present.
    static bool parse(const std::string& word, double& value)
    {
        char* end = nullptr;
        value = std::strtod(word.c_str(), &end);
        // Words starting with 0x are read again as hexadecimal integers, and this second result
        // and end position replace the first: "0x90" gives 144, while "0x1.8" stops at the point
        // and is refused.
        if (word.rfind("0x", 0) == 0)
            value = static_cast<double>(std::strtol(word.c_str(), &end, 16));
        return end != word.c_str() && *end == 0;
    }

    bool number(const std::string& word, double& value)
    {
        if (parse(word, value))
            return true;
        std::fprintf(stderr, "dualfilter-host: '%s' is not a number\n", word.c_str());
        return false;
    }

    // A number is taken as the index itself, so that scripts can send what a
    // careless host might; anything else names a parameter.
    bool parameter(const std::string& word, int32_t& index)
    {
        double value = 0;
        if (parse(word, value)) {
            // The range is tested before the cast because converting a double that does not fit in
            // 32 bits is undefined. A fraction such as 1.5 is refused here and not tried as a
            // name; NaN fails the comparison with itself, and infinity fails the range.
            if (value == std::trunc(value) && value >= INT32_MIN && value <= INT32_MAX) {
                index = static_cast<int32_t>(value);
                return true;
            }
            std::fprintf(stderr, "dualfilter-host: '%s' is not a parameter index\n", word.c_str());
            return false;
        }
        if (!lookup)
            lookup.emplace(host);
        if (const auto found = lookup->find(word)) {
            index = *found;
            return true;
        }
        std::fprintf(stderr, "dualfilter-host: %s\n", lookup->describeMissing(word).c_str());
        return false;
    }

    // Compares the command with each known word in turn. A branch checks its argument count before
    // it reads words, and returning false ends the whole script, so the position left behind by a
    // failed command no longer matters.
    bool runCommand(const std::string& command)
    {
        AEffect& record = host.record();
        double a = 0, b = 0, c = 0;
        if (command == "info") {
            std::printf("magic: %s\nunique id: %s\nversion: %d\nvst version: %d\n", fourCc(record.magic).c_str(),
                        fourCc(record.uniqueID).c_str(), record.version,
                        static_cast<int>(host.dispatch(effGetVstVersion)));
            std::printf("inputs: %d\noutputs: %d\nparameters: %d\nprograms: %d\n", record.numInputs,
                        record.numOutputs, record.numParams, record.numPrograms);
            std::printf("flags: 0x%x %s\ninitial delay: %d\n", record.flags, flagNames(record.flags).c_str(),
                        record.initialDelay);
            std::printf("category: %d\n", static_cast<int>(host.dispatch(effGetPlugCategory)));
            return true;
        }
        if (command == "params") {
            // Nine significant digits are enough to tell any two floats apart, so the printed
            // values can be compared exactly: a stored 0.3f shows as 0.300000012.
            for (int32_t i = 0; i < record.numParams; ++i)
                std::printf("%2d %-22s %-14s %-10s %.9g\n", i, quoted(host.parameterName(i)).c_str(),
                            quoted(host.parameterLabel(i)).c_str(), quoted(host.parameterDisplay(i)).c_str(),
                            static_cast<double>(host.getParameter(i)));
            return true;
        }
        if (command == "programs") {
            for (int32_t i = 0; i < record.numPrograms; ++i)
                std::printf("%2d %s\n", i, quoted(host.programNameIndexed(i)).c_str());
            std::printf("current: %d %s\n", static_cast<int>(host.dispatch(effGetProgram)),
                        quoted(host.programName()).c_str());
            return true;
        }
        if (command == "set") {
            int32_t index = 0;
            // Both words are read in place, and the cursor moves past them only when both are
            // valid. The index goes to the plug-in without a check against numParams.
            if (!need(2, command) || !parameter(words[position], index) || !number(words[position + 1], b))
                return false;
            position += 2;
            host.setParameter(index, static_cast<float>(b));
            return true;
        }
        if (command == "get") {
            int32_t index = 0;
            if (!need(1, command) || !parameter(words[position++], index))
                return false;
            std::printf("%.9g\n", static_cast<double>(host.getParameter(index)));
            return true;
        }
        if (command == "program") {
            if (!need(1, command) || !number(words[position++], a))
                return false;
            // The cast drops a fraction, so "program 2.7" asks for program 2. Whether the program
            // exists is left to the effect to decide.
            host.dispatch(effSetProgram, 0, static_cast<intptr_t>(a));
            return true;
        }
        if (command == "name") {
            if (!need(1, command))
                return false;
            // The dispatcher takes a writable pointer, so the effect gets a local copy of the text
            // and the script's own words stay unchanged.
            std::string name = words[position++];
            host.dispatch(effSetProgramName, 0, 0, name.data());
            return true;
        }
        if (command == "midi") {
            if (!need(3, command) || !number(words[position], a) || !number(words[position + 1], b) ||
                !number(words[position + 2], c))
                return false;
            position += 3;
            // The numbers become raw message bytes: "midi 0x90 60 100" sends 144, 60 and 100.
            host.sendMidi({{static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                            static_cast<unsigned char>(c)}});
            return true;
        }
        if (command == "tempo") {
            if (!need(1, command) || !number(words[position++], a))
                return false;
            host.setTempo(a);
            return true;
        }
        if (command == "resume" || command == "suspend") {
            command == "resume" ? host.resume() : host.suspend();
            return true;
        }
        if (command == "process") {
            if (!need(1, command) || !number(words[position++], a))
                return false;
            int32_t block = 512;
            // The block size is optional, so the next word is consumed only if it is a number of
            // at least 1. In "process 1000 digest" the word digest stays in place and runs as the
            // next command.
            if (position < words.size() && parse(words[position], b) && b >= 1) {
                block = static_cast<int32_t>(b);
                ++position;
            }
            processFrames(static_cast<int64_t>(a), block);
            return true;
        }
        if (command == "digest") {
            // The digest covers the output of all process commands up to this point, and nothing
            // in the script resets it, so a second digest command includes the first one's
            // samples.
            std::printf("digest: %016" PRIx64 " after %" PRIu64 " frames\n", digest.value(), framesDone);
            return true;
        }
        if (command == "chunk-get" || command == "chunk-set") {
            if (!need(2, command))
                return false;
            const std::string kind = words[position], path = words[position + 1];
            position += 2;
            if (!bankOrProgram(command, kind))
                return false;
            // The chunk opcodes select by index: 1 means the current program, 0 the whole bank.
            const int32_t index = kind == "program" ? 1 : 0;
            return command == "chunk-get" ? writeChunk(index, path) : readChunk(index, path);
        }
        if (command == "preset-load") {
            if (!need(1, command))
                return false;
            const std::string path = words[position++];
            // The current program is the default slot, and a number after the file name replaces
            // it. Any other word is left to be run as the next command.
            int32_t slot = static_cast<int32_t>(host.dispatch(effGetProgram));
            if (position < words.size() && parse(words[position], a)) {
                // A number that is not a whole 32-bit value becomes slot -1 and is not cut down to
                // a slot the script never named: 1.5 gives -1, not 1.
                slot = a == std::trunc(a) && a >= INT32_MIN && a <= INT32_MAX ? static_cast<int32_t>(a) : -1;
                ++position;
            }
            return loadPreset(path, slot);
        }
        if (command == "preset-save") {
            if (!need(2, command))
                return false;
            const std::string kind = words[position], path = words[position + 1];
            position += 2;
            if (!bankOrProgram(command, kind))
                return false;
            return savePreset(kind == "bank", path);
        }
        if (command == "panel") {
            if (!need(1, command))
                return false;
            return writePanel(words[position++]);
        }
        if (command == "dump") {
            for (size_t i = 0; i < lastLeft.size(); ++i)
                std::printf("%.9g %.9g\n", static_cast<double>(lastLeft[i]), static_cast<double>(lastRight[i]));
            return true;
        }
        std::fprintf(stderr, "dualfilter-host: unknown command '%s'\n%s", command.c_str(), kUsage);
        return false;
    }

    static bool bankOrProgram(const std::string& command, const std::string& kind)
    {
        if (kind == "bank" || kind == "program")
            return true;
        std::fprintf(stderr, "dualfilter-host: '%s' takes bank or program, not '%s'\n", command.c_str(), kind.c_str());
        return false;
    }

    // Asks for the chunk before opening the file, so a plug-in that gives none leaves an existing
    // file as it was.
    bool writeChunk(int32_t index, const std::string& path)
    {
        void* data = nullptr;
        // The effect stores the address of its own data in the pointer passed here. That memory is
        // not allocated or freed on this side.
        const intptr_t size = host.dispatch(effGetChunk, index, 0, &data);
        if (size <= 0 || !data) {
            std::fprintf(stderr, "dualfilter-host: the plug-in gave no chunk\n");
            return false;
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        bool written = file && std::fwrite(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
        // Closing flushes buffered bytes, so a full disk may show up only here; a failed close
        // therefore counts as a failed write.
        if (file && std::fclose(file) != 0)
            written = false;
        if (!written) {
            std::fprintf(stderr, "dualfilter-host: cannot write %s\n", path.c_str());
            return false;
        }
        // A separate digest for the chunk bytes, so that saving a chunk does not disturb the
        // running digest of the audio output.
        SampleDigest bytes;
        bytes.addBytes(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
        std::printf("chunk: %s (%lld bytes, digest %016" PRIx64 ")\n", path.c_str(), static_cast<long long>(size),
                    bytes.value());
        return true;
    }

    bool readChunk(int32_t index, const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            std::fprintf(stderr, "dualfilter-host: cannot read %s\n", path.c_str());
            return false;
        }
        std::vector<char> bytes;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
        // The plug-in's answer is printed but not judged: a refusal shows as 0 and the script goes
        // on. An empty file is handed over as well, with size 0.
        std::printf("%d\n", static_cast<int>(host.dispatch(effSetChunk, index, static_cast<intptr_t>(bytes.size()),
                                                          bytes.data())));
        return true;
    }

    // Works in two stages, reading the file and then applying it to the effect, and either can
    // refuse with the same type. The slot is passed on without a check of its own. Unlike
    // chunk-set, a refusal here ends the script.
    bool loadPreset(const std::string& path, int32_t slot)
    {
        auto bytes = loadPresetFile(path);
        if (const auto* refused = std::get_if<PresetFileRefusal>(&bytes))
            return presetRefused(path, *refused);
        const auto applied = applyPresetFile(host.record(), std::get<std::vector<uint8_t>>(bytes), slot);
        if (const auto* refused = std::get_if<PresetFileRefusal>(&applied))
            return presetRefused(path, *refused);
        const PresetApplied& loaded = std::get<PresetApplied>(applied);
        std::printf("preset: loaded %s from %s\n", loaded.what.c_str(), path.c_str());
        // A notice accompanies a load that succeeded, so it is printed to standard output and the
        // command still returns true.
        if (!loaded.notice.empty())
            std::printf("preset: %s\n", loaded.notice.c_str());
        return true;
    }

    bool savePreset(bool bank, const std::string& path)
    {
        // Both branches yield either the file's bytes or a refusal. Only the program branch needs
        // an index, and it asks the effect for the current one at this moment, so an earlier
        // program command decides what is saved.
        const auto file = bank ? presetFileOfBank(host.record())
                               : presetFileOfProgram(host.record(), static_cast<int32_t>(host.dispatch(effGetProgram)));
        if (const auto* refused = std::get_if<PresetFileRefusal>(&file))
            return presetRefused(path, *refused);
        const auto& bytes = std::get<std::vector<uint8_t>>(file);
        if (const auto refused = savePresetFile(path, bytes))
            return presetRefused(path, *refused);
        std::printf("preset: saved the %s to %s (%zu bytes)\n", bank ? "bank" : "program", path.c_str(), bytes.size());
        return true;
    }

    // Always returns false, so that callers can report a refusal and fail the command in one
    // statement.
    static bool presetRefused(const std::string& path, const PresetFileRefusal& refused)
    {
        std::fprintf(stderr, "dualfilter-host: %s: %s\n", path.c_str(), refused.message.c_str());
        return false;
    }

    // The capture is made on first use and kept in the script, so a later panel command pictures
    // the same editor, including what the commands in between changed.
    bool writePanel(const std::string& path)
    {
        if (!panel)
            panel = std::make_unique<PanelCapture>(host);
        panel->idle();
        PanelPicture picture;
        if (!panel->take(picture)) {
            std::fprintf(stderr, "dualfilter-host: the plug-in shows no panel\n");
            return false;
        }
        // The pixels are moved out of the picture, so from here on the size and contents are read
        // from this buffer and not from picture.
        PixelBuffer pixels(picture.width, picture.height);
        pixels.pixels = std::move(picture.pixels);
        if (!writePng(path.c_str(), pixels)) {
            std::fprintf(stderr, "dualfilter-host: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf("panel: %s (%dx%d)\n", path.c_str(), static_cast<int>(pixels.width),
                    static_cast<int>(pixels.height));
        return true;
    }

    // Feeds the test signal through the effect in blocks and keeps the output for dump. The last
    // block is shorter when the count does not divide evenly: 1000 frames in blocks of 256 run as
    // 256, 256, 256 and 232. With zero or negative frames nothing runs, and dump then prints
    // nothing.
    void processFrames(int64_t frames, int32_t block)
    {
        std::vector<float> inLeft(static_cast<size_t>(block)), inRight(static_cast<size_t>(block));
        std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
        lastLeft.clear();
        lastRight.clear();
        for (int64_t done = 0; done < frames; done += block) {
            const auto n = static_cast<int32_t>(frames - done < block ? frames - done : block);
            // The running total is passed, not the position within this command, so a second
            // process command continues the signal where the first one stopped.
            fillTestSignal(framesDone, n, inLeft.data(), inRight.data());
            float* inputs[2] = {inLeft.data(), inRight.data()};
            float* outputs[2] = {outLeft.data(), outRight.data()};
            host.processReplacing(inputs, outputs, n);
            // A whole block of left samples goes in before the right ones, and FNV-1a depends on
            // byte order. Digests are therefore comparable only between runs that split the frames
            // into the same blocks: the same audio in blocks of 256 and of 512 is hashed in a
            // different order.
            digest.add(outLeft.data(), n);
            digest.add(outRight.data(), n);
            lastLeft.insert(lastLeft.end(), outLeft.begin(), outLeft.begin() + n);
            lastRight.insert(lastRight.end(), outRight.begin(), outRight.begin() + n);
            framesDone += static_cast<uint64_t>(n);
        }
    }

    HostedEffect& host;
    std::unique_ptr<PanelCapture> panel; // the editor, open from the first panel command on
    std::optional<ParameterLookup> lookup; // the names, asked for when a script first uses one
    std::vector<std::string> words;
    // The next unread word. It never passes the end of the list, because need() is asked before
    // arguments are taken.
    size_t position = 0;
    SampleDigest digest;
    // Counts frames over all process commands. It is both the position in the test signal and the
    // number that the digest command prints.
    uint64_t framesDone = 0;
    // Output of the latest process command only, always of equal length, which lets dump index
    // both by the size of the left one.
    std::vector<float> lastLeft, lastRight;
};

} // namespace

// Exit codes: 0 for success or requested help, 1 when the plug-in cannot be loaded, 2 for a call
// without arguments or a failed command. A plug-in without commands is just loaded and gives 0.
int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::string error;
    auto host = HostedEffect::load(argv[1], error);
    if (!host) {
        std::fprintf(stderr, "dualfilter-host: %s\n", error.c_str());
        return 1;
    }
    // The Script is a temporary that ends with this statement, so the panel capture it may hold is
    // destroyed while the host it refers to still exists.
    return Script(*host, std::vector<std::string>(argv + 2, argv + argc)).run();
}
