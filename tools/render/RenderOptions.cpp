/*
 * Turns the command line into a RenderOptions or a usage Failure, and holds the help text. parse
 * walks the arguments once and sends each dashed one to option, which takes a value where needed
 * and passes it to a typed helper such as path, number or setting. The helpers share one
 * convention: on false, usage has already stored the message in `failure`, and parse returns it at
 * once. Only the text is judged here; whether files exist or the plug-in knows a parameter is left
 * to the caller.
 */
#include "RenderOptions.h"

#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace {

// This limit and the one below are also written out as numbers in the help text and in the error
// messages of option, so they have to change together.
constexpr double kMaxTailSeconds = 3600.0;
constexpr int32_t kMaxBlockSize = 65536;

// Shown as it stands, with no values filled in, so defaults, ranges and exit codes in it must be
// kept in step with the code by hand. The raw literal ends at the first closing parenthesis
// followed directly by a double quote; the text must not contain that pair.
const char* const kHelp = R"(usage: dualfilter-render [OPTIONS] [INPUT [OUTPUT]]

Runs an audio file through the DualFilter plug-in binary, loaded and driven as
a host drives it, and writes the result. Without INPUT it renders a demo of its
own instead: a few seconds of drums and chords through the "demo" program,
written as dualfilter-demo.wav beside the dry dualfilter-demo-dry.wav in the
current directory.

INPUT is any file libsndfile reads; a mono file feeds both channels; a file
shorter than its header says is rendered as far as it goes, with a warning.
OUTPUT's extension names its format: .wav, .w64, .aiff, .au, .caf, .flac or
.ogg (Ogg Vorbis). By default OUTPUT is INPUT's name with "-dualfilter" added,
in INPUT's format where it is one of these (else WAV); that name never
replaces an existing file without --force. "-" is standard input or output.

OUTPUT is put in place only when the render is complete; a file it replaces
keeps its permissions, a symbolic link is followed to its file, a device or
FIFO is written to, not replaced. No file the render reads (INPUT, the MIDI
file, the plug-in) may be OUTPUT.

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
      --format FORMAT     output format: wav, w64, aiff, au, caf, flac or ogg
                          (default: from OUTPUT's extension, which must agree)
      --bits 16|24|float  output samples (default: the input's where the
                          format holds them, else 24; FLAC holds 16 or 24,
                          Ogg Vorbis is lossy and takes none)
  -f, --force             let the default OUTPUT name replace an existing file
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

Exit codes: 0 done, 1 internal failure, 2 bad option, value, parameter or
program, 3 missing or unreadable input, 4 unsupported input format, 5 output
cannot be written (or would overwrite an input), 6 plug-in cannot be loaded,
7 a --load file with values outside their ranges under --strict, 130 interrupted (Ctrl-C), 143 terminated (SIGTERM); neither leaves a file.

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
)";

// Good for one parse: position, options and failure start fresh with the object and are not reset.
class Parser {
public:
    // Keeps a reference, so the argument list has to outlive the parser.
    explicit Parser(const std::vector<std::string>& arguments) : arguments(arguments) {}

    // Options and file names may come in any order; the names are collected first and given their
    // roles after the loop, when their number is known.
    std::variant<RenderOptions, Failure> parse()
    {
        std::vector<std::string> positional;
        bool optionsEnded = false;
        while (position < arguments.size()) {
            // position moves past the argument before option runs, so that an option needing a
            // value finds it at position.
            const std::string argument = arguments[position++];
            // A lone "-" is shorter than two characters and so counts as a file name, which lets
            // it stand for standard input or output. After "--" even a name such as -take.wav is
            // accepted.
            if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
                positional.push_back(argument);
                continue;
            }
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            // Stops at the first bad option; later ones are not looked at.
            if (!option(argument))
                return failure;
            // Help wins over whatever follows it, so a mistake later on the line does not hide the
            // text. A mistake before it is still reported.
            if (options.help)
                return options;
        }
        // Names the third file, the first one that has no role.
        if (positional.size() > 2)
            return usage("too many files: '" + positional[2] + "' (give INPUT and OUTPUT at most)");
        if (!positional.empty())
            options.input = positional[0];
        // A second name and --output would compete for the same field; neither is preferred
        // silently.
        if (positional.size() == 2) {
            if (options.output)
                return usage("OUTPUT given twice: '" + positional[1] + "' and --output");
            options.output = positional[1];
        }
        return options;
    }

private:
    // Stores the failure for the helpers that can only return false, and also returns it, so that
    // parse can end with it directly.
    Failure usage(const std::string& message) { return failure = Failure{ExitCode::usage, message}; }

    // Handles one option, with its value if it takes one, and returns false only after usage has
    // been called. The name is a copy because an attached value is cut off it. A repeated option
    // overwrites its earlier value, except --set, which adds to a list.
    bool option(std::string name)
    {
        // --name=value is the same as --name value
        std::optional<std::string> attached;
        // Only long options are split: -b=64 stays whole and matches no option.
        if (name.rfind("--", 0) == 0) {
            // Splits at the first '=', so --set=cutoff=0.3 gives the name --set and the value
            // cutoff=0.3, which setting then splits again.
            if (const auto equals = name.find('='); equals != std::string::npos) {
                attached = name.substr(equals + 1);
                name.erase(equals);
            }
        }
        // An attached value comes first, even an empty one. Otherwise the next argument is taken
        // whatever it looks like, so "-o -" works and "--tail -1" reaches the range check instead
        // of being read as an option.
        auto value = [&](std::string& text) {
            if (attached) {
                text = *attached;
                return true;
            }
            if (position < arguments.size()) {
                text = arguments[position++];
                return true;
            }
            usage(name + " needs a value");
            return false;
        };
        // Refuses --quiet=no instead of switching the flag on against what was written.
        auto flag = [&](bool& field) {
            if (attached) {
                usage(name + " takes no value");
                return false;
            }
            field = true;
            return true;
        };

        std::string text;
        if (name == "-h" || name == "--help")
            return flag(options.help);
        if (name == "-q" || name == "--quiet")
            return flag(options.quiet);
        if (name == "-l" || name == "--list")
            return flag(options.list);
        if (name == "-f" || name == "--force")
            return flag(options.force);
        if (name == "--strict")
            return flag(options.strict);
        if (name == "--no-resample") {
            // The option is worded as a negative but the field as a positive, so a local flag does
            // the check for an attached value and the field is then cleared.
            bool noResample = false;
            if (!flag(noResample))
                return false;
            options.resample = false;
            return true;
        }
        // Everything below this takes a value. A new option without one has to be handled above,
        // or it would swallow the next argument.
        if (!value(text))
            return false;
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
        if (name == "-b" || name == "--block") {
            // Read as a double to share number's checks. The range is verified before the
            // conversion, so the cast to int32_t cannot overflow.
            std::optional<double> frames;
            if (!number(name, text, 1.0, kMaxBlockSize, "a whole number of frames from 1 to 65536", frames))
                return false;
            // Refuses fractions instead of rounding them: 512.5 lies within the range but is
            // turned down here.
            if (*frames != std::floor(*frames)) {
                usage(name + " '" + text + "': give a whole number of frames from 1 to 65536");
                return false;
            }
            options.blockSize = static_cast<int32_t>(*frames);
            return true;
        }
        if (name == "--format") {
            // An unknown name leaves the field empty, which is both the test for the message and
            // the result returned.
            options.container = containerNamed(text);
            if (!options.container)
                usage("--format '" + text + "': give " + containerNames());
            return options.container.has_value();
        }
        if (name == "--bits") {
            options.encoding = encodingNamed(text);
            if (!options.encoding)
                usage("--bits '" + text + "': give 16, 24 or float");
            return options.encoding.has_value();
        }
        // Reached when no name above matched.
        usage("unknown option '" + name + "' (see --help)");
        return false;
    }

    // Catches an empty name, as --plot= or a quoted empty argument gives, while the option it
    // belongs to can still be named.
    bool path(const std::string& name, const std::string& text, std::optional<std::filesystem::path>& field)
    {
        if (text.empty()) {
            usage(name + " needs a file name");
            return false;
        }
        field = text;
        return true;
    }

    // Both limits are allowed values. `expected` completes the message: --tail 4000 gives "--tail
    // '4000': give seconds from 0 to 3600". The field is left as it was on failure.
    bool number(const std::string& name, const std::string& text, double low, double high, const char* expected,
                std::optional<double>& field)
    {
        double parsed = 0.0;
        // Written as a negated "inside" test, so a NaN, for which every comparison is false, would
        // be refused as well.
        if (!parseFiniteNumber(text, parsed) || !(parsed >= low && parsed <= high)) {
            usage(name + " '" + text + "': give " + expected);
            return false;
        }
        field = parsed;
        return true;
    }

    // Takes "demo" in exactly this spelling, or a number from 0 up. There is no upper limit here:
    // 99 passes, so the caller has to compare it with the programs the plug-in has.
    bool program(const std::string& text)
    {
        if (text == "demo") {
            options.program = ProgramChoice{true, 0};
            return true;
        }
        int32_t index = -1;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), index);
        // from_chars stops at the first character that is no digit, so "3x" is caught by the
        // pointer and not by the error code. An empty text or a number too large for int32_t sets
        // the error code; "-1" parses and fails the last test.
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
        const auto equals = text.rfind('=');
        // Both sides must hold something: "=0.3" and "cutoff=" are refused along with a text that
        // has no '='.
        if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
            usage("--set '" + text + "': give NAME=VALUE or INDEX=VALUE");
            return false;
        }
        // Kept as text in the order given, duplicates included; name and value are not interpreted
        // here.
        options.settings.push_back({text.substr(0, equals), text.substr(equals + 1)});
        return true;
    }

    const std::vector<std::string>& arguments;
    // Index of the next unread argument, moved on by parse and by option when it takes a value.
    size_t position = 0;
    RenderOptions options;
    // Means something only after usage was called; parse returns it when option gives false.
    Failure failure;
};

} // namespace

// The parser is a temporary, but the variant is returned by value, so nothing in the result refers
// back to it.
std::variant<RenderOptions, Failure> parseOptions(const std::vector<std::string>& arguments)
{
    return Parser(arguments).parse();
}

// The text is a string literal and lives as long as the program; the caller must not free it.
const char* helpText()
{
    return kHelp;
}
