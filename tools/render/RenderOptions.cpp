#include "RenderOptions.h"

#include "NumberText.h"
#include "ParameterLookup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {

constexpr double kMaxTailSeconds = 3600.0;
constexpr int32_t kMaxBlockSize = 65536;
constexpr int32_t kMaxJobs = 256;

const char* const kHelp = R"(usage: dualfilter-render [OPTIONS] [INPUT [OUTPUT]]
       dualfilter-render [OPTIONS] INPUT... DIRECTORY
       dualfilter-render [OPTIONS] -o DIRECTORY|PATTERN INPUT...

Runs an audio file through the DualFilter plug-in binary, loaded and driven as
a host drives it, and writes the result. Without INPUT it renders a demo of its
own instead: a few seconds of drums and chords through the "demo" program,
written as dualfilter-demo.wav beside the dry dualfilter-demo-dry.wav in the
current directory.

INPUT is any file libsndfile reads. A mono file feeds both channels, and
mono input comes out stereo (the effect's two channels differ) unless --mono
mixes the result down. A file shorter than its header says, or one whose data
breaks off (a cut FLAC), is rendered as far as it goes, with a warning that
says how far; the rest is silence.
OUTPUT's extension names its format: .wav, .w64, .aiff, .au, .caf, .flac or
.ogg (Ogg Vorbis). By default OUTPUT is INPUT's name with "-dualfilter" added,
in INPUT's format where it is one of these (else WAV); that name never
replaces an existing file without --force. "-" is standard input or output.

OUTPUT is put in place only when the render is complete; a file it replaces
keeps its permissions, owner and group, and a symbolic link is followed to its
file. A read-only file is not replaced without --force. A file with other hard
links, or in a directory that takes no new files, is written in place (from a
finished copy) so that it stays the same file. No file the render reads
(INPUT, the MIDI file, the plug-in) nor the renderer itself may be OUTPUT.

Standard output ("-"), a device or a FIFO gets the render as it is made.
Where it cannot seek (a pipe), WAV goes out with an open length (as sox
writes it), AU, FLAC and Ogg in their streaming forms; W64, AIFF and CAF
need to seek and are refused. Without an extension a stream takes INPUT's
format ("/dev/null" needs no --format).

Several inputs render side by side, each with its own instance of the
plug-in (-j at once, default one per core), into DIRECTORY under their own
names, or to the names -o gives with {name} standing for each input's name
without its extension (-o "out/{name}-lp.flac"); one line per file, and
each file comes out as it does alone.

The effect always works at 44100 Hz: files at other rates are converted to
44100 Hz and back with libsoxr (over 120 dB clean below 20 kHz), unless
--no-resample. A render ends with one line: frames, conversion, MIDI events
and program changes received, samples clipped, time taken.

Like a DAW, which has run the effect long before its export starts, the
renderer first runs it on 2 s of silence (at least 8 blocks) and discards
that: the program and settings are in place from the first frame instead of
gliding there from the program's values. It then restarts both LFOs (MIDI
controller 16), so the output starts at LFO phase 0.

Options:
  -o, --output PATH       the output file; for the demo the wet file, with the
                          dry copy beside it as NAME-dry.EXT
  -p, --program N|demo    select program N (0 to 15) of the plug-in's bank, or
                          the demo program: unit 1 swept by its LFO, unit 2 on
                          its envelope follower, parallel routing (the demo's
                          default; files keep the plug-in's first program)
      --load FILE         a preset file to start from, before -p and -s: a
                          .fxb replaces the bank and selects its current
                          program (then -p picks another); a .fxp goes into
                          the program -p names, else into program 0. Without
                          -p the demo renders the loaded program (-p demo
                          with --load is refused: the demo is no program of
                          the file). Values outside a parameter's range (see
                          -s) are named with what they do
      --strict            refuse a --load file holding such values (exit 7)
      --save FILE         save the state the render starts from, settings in
                          place and before any MIDI moves it: the bank if
                          FILE ends in .fxb, else the current program as a
                          .fxp; --load of it renders the same, bit for bit.
                          Checked before the render and, like OUTPUT, put in
                          place whole, never replacing an input or another
                          output
  -s, --set NAME=VALUE    set a parameter after the program, by its host name
                          (case and surrounding blanks ignored) or by index;
                          repeatable. DualFilter's values are checked: 0 to 1;
                          switches 0 or 1 (or off, on); filter types count
                          from 0: a whole number 0 to 14, or the type's name
                          ("filter type=MoogLP2"; --list shows them). Another
                          plug-in's values go to it as given
  -t, --tempo BPM         tempo the host reports, for tempo-synced LFOs
                          (default 120, or the MIDI file's tempo changes).
                          The MIDI file's events then fall on their beats at
                          this tempo, as a DAW places a MIDI file imported
                          into a session (SMPTE-timed files keep their times)
  -m, --midi FILE         standard MIDI file (format 0 or 1) whose events reach
                          the effect at their times: notes on channels 1 and 2
                          play the cutoffs, controllers 1, 74 and 16 move them
                          and restart the LFOs, notes 36 to 51 on channel 15
                          select programs
  -b, --block FRAMES      frames per process call, 1 to 65536 (default 512)
      --tail SECONDS      silence rendered after the input so that resonance
                          and modulation ring out (default 0; the demo: 1)
      --no-resample       feed samples at other rates to the effect as they are
                          (its cutoffs and LFO rates then scale with the rate)
      --mono              write the result mixed down to one channel
      --format FORMAT     output format: wav, w64, aiff, au, caf, flac or ogg
                          (default: from OUTPUT's extension, which must agree)
      --bits 16|24|float  output samples (default: the input's where the
                          format holds them, else 24; FLAC holds 16 or 24,
                          Ogg Vorbis is lossy and takes none)
  -f, --force             let the default OUTPUT name replace an existing file,
                          and OUTPUT replace a read-only one
  -j, --jobs N            with several inputs, render N at once (default: one
                          per core)
      --plot FILE.png     also draw the dry and the wet spectrograms, one above
                          the other (time across, frequency up on a log
                          scale), as a PNG picture of what the filter did
      --panel FILE.png    also a picture of the editor's panel with the
                          settings of the render, its meters at the render's
                          loudest moment
      --plugin PATH       another VST 2 plug-in binary to run (default: the
                          DualFilter binary beside this program)
  -l, --list              list the plug-in's parameters (index, name, range,
                          default, value after -p and -s, display), programs
                          and filter types, and render nothing
  -q, --quiet             errors and warnings only: no notes, no progress bar
  -h, --help              this text
  -V, --version           the renderer's version

Exit codes: 0 done, 1 internal failure, 2 bad option, value, parameter or
program (or a format a stream cannot take), 3 missing or unreadable input,
4 unsupported input format, 5 output cannot be written (a full disk, a
read-only file, or it would overwrite an input), 6 plug-in cannot be loaded,
7 a --load file with values outside their ranges under --strict.
With several inputs, the first failure's code. Stopped by a signal, the
renderer removes its temporary files, says why, and dies of that signal: 130
Ctrl-C (SIGINT), 143 SIGTERM, 129 SIGHUP, 131 SIGQUIT, 141 SIGPIPE (the
reader of its output went away).

Examples:
  dualfilter-render
      the demo: dualfilter-demo.wav and dualfilter-demo-dry.wav
  dualfilter-render drums.wav
      drums.wav through the plug-in's first program into drums-dualfilter.wav
  dualfilter-render -p demo loop.flac loop-swept.flac
  dualfilter-render -s "filter type=MoogLP2" -s cutoff=0.3 -s reso=0.7 vox.wav vox-lp.wav
  dualfilter-render --plot vox.png -s cutoff=0.3 vox.wav vox-lp.wav
      also vox.png: the dry and the wet spectrograms
  dualfilter-render --list -p 3
      program 3's parameter values, all programs, the filter types
  dualfilter-render --load presets/DualFilter-Factory.fxb -p 3 loop.wav
      loop.wav through program 3 of the factory bank
  dualfilter-render --load mine.fxp -s reso=0.8 --save mine-reso.fxp vox.wav
      a saved program with more resonance, and that program saved anew
  dualfilter-render -m notes.mid -t 128 --tail 2 pad.wav pad-played.wav
  dualfilter-render --no-resample --bits float take-48k.wav take-out.wav
  dualfilter-render -q --format flac song.wav - | flac -d -c - > /dev/null
      a stream: the render goes out as it is made
  dualfilter-render -p 3 -j 2 takes/*.wav rendered/
      every take through program 3 into rendered/, two at a time
)";

class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments(arguments) {}

    std::variant<RenderOptions, Failure> parse()
    {
        std::vector<std::string> positional;
        bool optionsEnded = false;
        while (position < arguments.size()) {
            const std::string argument = arguments[position++];
            if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
                positional.push_back(argument);
                continue;
            }
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (!option(argument))
                return failure;
            if (options.help || options.version)
                return options;
        }
        if (positional.size() > 2 ||
            (options.output && !positional.empty() && (isDirectory(*options.output) || isPattern(*options.output))))
            return batch(positional);
        if (!positional.empty())
            options.input = positional[0];
        if (positional.size() == 2) {
            if (options.output)
                return usage("OUTPUT given twice: '" + positional[1] + "' and --output");
            options.output = positional[1];
        }
        return options;
    }

private:
    Failure usage(const std::string& message) { return failure = Failure{ExitCode::usage, message}; }

    static bool isPattern(const std::filesystem::path& path)
    {
        return path.string().find(kNamePlaceholder) != std::string::npos;
    }

    static bool isDirectory(const std::filesystem::path& path)
    {
        std::error_code ignored;
        return std::filesystem::is_directory(path, ignored);
    }

    // INPUT... DIRECTORY, or INPUT... -o DIRECTORY.
    std::variant<RenderOptions, Failure> batch(std::vector<std::string> positional)
    {
        if (!options.output) {
            if (!isDirectory(positional.back()))
                return usage("too many files: give INPUT [OUTPUT], or several inputs and a directory for their "
                             "outputs ('" + positional.back() + "' is none)");
            options.output = positional.back();
            positional.pop_back();
        }
        if (!isDirectory(*options.output) && !isPattern(*options.output))
            return usage("several inputs: --output must be a directory for their outputs, or a name with {name} "
                         "in it, not '" + options.output->string() + "'");
        // One name for the files of many renders: each would replace the last.
        for (const auto& [given, name] : {std::pair{options.plot.has_value(), "--plot"},
                                          std::pair{options.panel.has_value(), "--panel"},
                                          std::pair{options.savePreset.has_value(), "--save"}})
            if (given)
                return usage(std::string(name) + " names one file: give it with a single input");
        for (const auto& input : positional) {
            if (input == "-")
                return usage("standard input cannot be one of several inputs");
            options.batchInputs.emplace_back(input);
        }
        if (isPattern(*options.output))
            options.outputPattern = options.output->string();
        else
            options.outputDirectory = options.output;
        options.output.reset();
        return options;
    }

    bool option(std::string name)
    {
        // --name=value is the same as --name value, -xVALUE as -x VALUE, and
        // -qf as -q -f.
        std::optional<std::string> attached;
        if (name.rfind("--", 0) == 0) {
            if (const auto equals = name.find('='); equals != std::string::npos) {
                attached = name.substr(equals + 1);
                name.erase(equals);
            }
        } else if (name.size() > 2) {
            attached = name.substr(2);
            name.erase(2);
            if (isFlag(name)) {
                arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(position), "-" + *attached);
                attached.reset();
            }
        }
        if (!isFlag(name) && !takesValue(name)) {
            usage("unknown option '" + name + "' (see --help)");
            return false;
        }
        auto flag = [&](bool& field) {
            if (attached) {
                usage(name + " takes no value");
                return false;
            }
            field = true;
            return true;
        };

        if (name == "-h" || name == "--help")
            return flag(options.help);
        if (name == "-V" || name == "--version")
            return flag(options.version);
        if (name == "-q" || name == "--quiet")
            return flag(options.quiet);
        if (name == "-l" || name == "--list")
            return flag(options.list);
        if (name == "-f" || name == "--force")
            return flag(options.force);
        if (name == "--strict")
            return flag(options.strict);
        if (name == "--mono")
            return flag(options.mono);
        if (name == "--no-resample") {
            bool noResample = false;
            if (!flag(noResample))
                return false;
            options.resample = false;
            return true;
        }
        std::string text;
        if (attached) {
            text = *attached;
        } else if (position < arguments.size()) {
            text = arguments[position++];
        } else {
            usage(name + " needs a value");
            return false;
        }
        if (name == "-o" || name == "--output")
            return path(name, text, options.output);
        if (name == "--plugin")
            return path(name, text, options.plugin);
        if (name == "--load")
            return path(name, text, options.loadPreset);
        if (name == "--save")
            return path(name, text, options.savePreset);
        if (name == "--plot")
            return path(name, text, options.plot);
        if (name == "--panel")
            return path(name, text, options.panel);
        if (name == "-m" || name == "--midi")
            return path(name, text, options.midiFile);
        if (name == "-p" || name == "--program")
            return program(text);
        if (name == "-s" || name == "--set")
            return setting(text);
        if (name == "-t" || name == "--tempo")
            return number(name, text, 1.0, 999.0, "a tempo from 1 to 999 beats per minute", options.tempo);
        if (name == "--tail")
            return number(name, text, 0.0, kMaxTailSeconds, "seconds from 0 to 3600", options.tailSeconds);
        if (name == "-b" || name == "--block")
            return wholeNumber(name, text, kMaxBlockSize, "frames", options.blockSize);
        if (name == "-j" || name == "--jobs") {
            int32_t jobs = 0;
            if (!wholeNumber(name, text, kMaxJobs, "renders at once", jobs))
                return false;
            options.jobs = jobs;
            return true;
        }
        if (name == "--format") {
            options.container = containerNamed(text);
            if (!options.container)
                usage("--format '" + text + "': give " + containerNames());
            return options.container.has_value();
        }
        options.encoding = encodingNamed(text); // --bits
        if (!options.encoding)
            usage("--bits '" + text + "': give 16, 24 or float");
        return options.encoding.has_value();
    }

    static bool isFlag(const std::string& name)
    {
        static const char* const kFlags[] = {"-h",     "--help",  "-V",      "--version", "-q",     "--quiet",
                                             "-l",     "--list",  "-f",      "--force",   "--mono", "--no-resample",
                                             "--strict"};
        return std::find(std::begin(kFlags), std::end(kFlags), name) != std::end(kFlags);
    }

    static bool takesValue(const std::string& name)
    {
        static const char* const kValued[] = {"-o",      "--output", "--plugin", "--load",  "--save", "--plot",
                                              "--panel", "-m",       "--midi",   "-p",      "--program", "-s",
                                              "--set",   "-t",       "--tempo",  "--tail",  "-b",     "--block",
                                              "-j",      "--jobs",   "--format", "--bits"};
        return std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
    }

    bool wholeNumber(const std::string& name, const std::string& text, int32_t high, const char* what, int32_t& field)
    {
        std::optional<double> parsed;
        const std::string expected = "a whole number of " + std::string(what) + " from 1 to " + std::to_string(high);
        if (!number(name, text, 1.0, high, expected.c_str(), parsed))
            return false;
        if (*parsed != std::floor(*parsed)) {
            usage(name + " '" + text + "': give " + expected);
            return false;
        }
        field = static_cast<int32_t>(*parsed);
        return true;
    }

    bool path(const std::string& name, const std::string& text, std::optional<std::filesystem::path>& field)
    {
        if (text.empty()) {
            usage(name + " needs a file name");
            return false;
        }
        field = text;
        return true;
    }

    bool number(const std::string& name, const std::string& text, double low, double high, const char* expected,
                std::optional<double>& field)
    {
        double parsed = 0.0;
        if (!parseFiniteNumber(text, parsed) || !(parsed >= low && parsed <= high)) {
            usage(name + " '" + text + "': give " + expected);
            return false;
        }
        field = parsed;
        return true;
    }

    bool program(const std::string& text)
    {
        if (text == "demo") {
            options.program = ProgramChoice{true, 0};
            return true;
        }
        int32_t index = -1;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), index);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || index < 0) {
            usage("--program '" + text + "': give a program number or demo");
            return false;
        }
        options.program = ProgramChoice{false, index};
        return true;
    }

    bool setting(const std::string& text)
    {
        // Split at the last '=': names may hold anything but the value cannot.
        // Blanks around the value go, as around the name.
        const auto equals = text.rfind('=');
        const std::string value = equals == std::string::npos ? "" : trimBlanks(text.substr(equals + 1));
        if (equals == std::string::npos || trimBlanks(text.substr(0, equals)).empty() || value.empty()) {
            usage("--set '" + text + "': give NAME=VALUE or INDEX=VALUE");
            return false;
        }
        options.settings.push_back({text.substr(0, equals), value});
        return true;
    }

    std::vector<std::string> arguments;
    size_t position = 0;
    RenderOptions options;
    Failure failure;
};

} // namespace

std::variant<RenderOptions, Failure> parseOptions(const std::vector<std::string>& arguments)
{
    return Parser(arguments).parse();
}

const char* helpText()
{
    return kHelp;
}

std::string versionText()
{
    return std::string("dualfilter-render ") + DUALFILTER_VERSION + "\n";
}
