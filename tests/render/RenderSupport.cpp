/*
 * Builds test inputs on disk, runs the renderer through the shell and computes the samples it is
 * expected to give, so that a test can compare the two. A typical test writes a file into the
 * directory RenderTest::SetUp made, passes names relative to it to runRenderer, then reads the
 * result back and checks it against a reference. Audio and raw bytes have separate readers and
 * writers, since some tests compare samples and others whole files.
 */
#include "RenderSupport.h"

#include "DemoProgram.h"
#include "HostedEffect.h"
#include "ParameterLookup.h"
#include "PreRoll.h"
#include "TestSignal.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>

std::vector<float> testSignal(int64_t frames)
{
    // fillTestSignal fills one buffer per channel, while Audio holds interleaved frames: left
    // sample i goes to index 2i, right sample i to 2i + 1. The frame count must fit in an int32_t.
    std::vector<float> left(static_cast<size_t>(frames)), right(left.size()), interleaved(2 * left.size());
    fillTestSignal(0, static_cast<int32_t>(frames), left.data(), right.data());
    for (size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return interleaved;
}

void writeAudio(const std::filesystem::path& path, const Audio& audio)
{
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = audio.channels;
    // A format of 0, which is Audio's default, gives a float WAV.
    info.format = audio.format ? audio.format : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_TRUE returns from this function only; a caller in a test body runs on with the
    // failure recorded.
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    EXPECT_EQ(sf_writef_float(file, audio.samples.data(), audio.frames()), audio.frames());
    sf_close(file);
}

Audio readAudio(const std::filesystem::path& path)
{
    Audio audio;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_TRUE(file) << path << ": " << sf_strerror(nullptr);
    // ASSERT_TRUE cannot be used in a function that returns a value, hence the check above and
    // this early return. The empty Audio keeps its 2 channels, so frames() gives 0 instead of
    // dividing by zero.
    if (!file)
        return audio;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    audio.format = info.format;
    audio.samples.resize(static_cast<size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_float(file, audio.samples.data(), info.frames), info.frames);
    sf_close(file);
    return audio;
}

void writeBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    // Opening truncates an existing file instead of making a new one, so its permissions and hard
    // links stay.
    std::ofstream stream(path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> readBytes(const std::filesystem::path& path)
{
    // Reads until the stream ends, which for a FIFO is when its writer closes it. A file that
    // cannot be opened gives an empty vector.
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

namespace {

// Within single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

RunResult runRenderer(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                      const StandardStreams& streams)
{
    // The errors go beside the directory, not into it (/tmp/x gives /tmp/x.stderr), so
    // filesInDirectory lists only what the test and the renderer made.
    const auto errorsFile = directory.parent_path() / (directory.filename().string() + ".stderr");
    std::string command = "cd ";
    command += shellQuoted(directory.string());
    command += " && ";
    command += shellQuoted(DUALFILTER_RENDER_PATH);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += shellQuoted(argument);
    }
    // The redirections belong to the renderer, not to cd, so relative stream paths are resolved
    // inside `directory`.
    command += " <" + shellQuoted(streams.input.string()) + " >" + shellQuoted(streams.output.string()) + " 2>";
    command += shellQuoted(errorsFile.string());
    const int status = std::system(command.c_str());
    const auto errors = readBytes(errorsFile);
    std::filesystem::remove(errorsFile);
    // -1 stands for a command that did not exit normally; no exit status can equal it, as those
    // run from 0 to 255.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(errors.begin(), errors.end())};
}

std::vector<float> renderDirectly(const std::vector<float>& input, const HostSetup& setup,
                                  const std::vector<HostEvent>& events)
{
    std::string error;
    auto effect = HostedEffect::load(DUALFILTER_PLUGIN_PATH, error);
    EXPECT_TRUE(effect) << error;
    if (!effect)
        return {};
    // The rate is 44100 whatever file the samples came from, so files at other rates match only if
    // the renderer feeds them unconverted.
    effect->dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatch(effSetBlockSize, 0, setup.blockSize);
    // Later steps win: the program comes first, the demo settings go over it, and single
    // parameters over both.
    if (setup.program)
        effect->dispatch(effSetProgram, 0, *setup.program);
    if (setup.demoProgram) {
        ParameterLookup lookup(*effect);
        for (const NamedSetting& setting : demoProgram())
            effect->setParameter(lookup.find(setting.name).value(), setting.value);
    }
    for (const auto& [index, value] : setup.parameters)
        effect->setParameter(index, value);
    // Selected again, DualFilter's program holds the settings at once, not gliding toward them.
    if (setup.demoProgram || !setup.parameters.empty())
        effect->dispatch(effSetProgram, 0, effect->dispatch(effGetProgram));
    if (setup.tempo)
        effect->setTempo(*setup.tempo);
    effect->resume();
    preRoll(*effect, setup.blockSize);

    const auto frames = static_cast<int64_t>(input.size() / 2);
    std::vector<float> inLeft(static_cast<size_t>(frames)), inRight(inLeft.size());
    std::vector<float> outLeft(inLeft.size()), outRight(inLeft.size());
    for (int64_t i = 0; i < frames; ++i) {
        inLeft[static_cast<size_t>(i)] = input[2 * static_cast<size_t>(i)];
        inRight[static_cast<size_t>(i)] = input[2 * static_cast<size_t>(i) + 1];
    }
    auto process = [&](int64_t from, int64_t to) {
        // An event on a block's first frame, or a second event on the same frame, leaves nothing
        // to render before it.
        if (to <= from)
            return;
        float* inputs[2] = {inLeft.data() + from, inRight.data() + from};
        float* outputs[2] = {outLeft.data() + from, outRight.data() + from};
        effect->processReplacing(inputs, outputs, static_cast<int32_t>(to - from));
    };
    size_t next = 0;
    // Events must be sorted by frame, since `next` only moves forward. With blocks of 512 and an
    // event at 700, the second block is rendered as 512 to 700, then the event is applied, then
    // 700 to 1024. An event at 1024 waits for the third block, and one at or past the last frame
    // is not applied.
    for (int64_t block = 0; block < frames; block += setup.blockSize) {
        const int64_t end = std::min<int64_t>(frames, block + setup.blockSize);
        int64_t from = block;
        for (; next < events.size() && events[next].frame < end; ++next) {
            process(from, events[next].frame);
            // An event whose frame has already been rendered takes effect here, without moving
            // `from` back.
            from = std::max(from, events[next].frame);
            if (events[next].tempo)
                effect->setTempo(*events[next].tempo);
            if (!events[next].midi.empty())
                effect->sendMidi(events[next].midi);
        }
        process(from, end);
    }
    std::vector<float> output(input.size());
    for (int64_t i = 0; i < frames; ++i) {
        output[2 * static_cast<size_t>(i)] = outLeft[static_cast<size_t>(i)];
        output[2 * static_cast<size_t>(i) + 1] = outRight[static_cast<size_t>(i)];
    }
    return output;
}

std::vector<unsigned char> midiFile(uint16_t division,
                                    const std::vector<std::pair<uint32_t, std::vector<unsigned char>>>& events,
                                    uint16_t format)
{
    std::vector<unsigned char> track;
    // Writes seven bits per byte, highest group first, with the top bit set on all but the last
    // byte: 200 is split into 0x48 and 0x01 and written as 81 48. Zero still gives one byte. Four
    // groups hold 28 bits, so deltas must stay below 2^28.
    auto variableLength = [&](uint32_t value) {
        unsigned char bytes[4];
        int count = 0;
        do {
            bytes[count++] = value & 0x7F;
            value >>= 7;
        } while (value);
        while (count--)
            track.push_back(static_cast<unsigned char>(bytes[count] | (count ? 0x80 : 0)));
    };
    for (const auto& [delta, bytes] : events) {
        variableLength(delta);
        track.insert(track.end(), bytes.begin(), bytes.end());
    }
    // The end-of-track event needs a delta of its own, here 0.
    variableLength(0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    auto bigEndian = [](std::vector<unsigned char>& out, uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd'};
    // The header's length counts the three 16-bit fields that follow: format, number of tracks and
    // division.
    bigEndian(file, 6, 4);
    bigEndian(file, format, 2);
    bigEndian(file, 1, 2);
    bigEndian(file, division, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The length stands before the track's bytes, which is why the track is built first.
    bigEndian(file, static_cast<uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

void RenderTest::SetUp()
{
    std::random_device entropy;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string suite = test->test_suite_name();
    // Parameterized suites have a slash in their names, which would otherwise split the directory
    // name into two levels.
    std::replace(suite.begin(), suite.end(), '/', '-');
    directory =
        std::filesystem::temp_directory_path() / ("dualfilter-render-" + suite + "-" + std::to_string(entropy()));
    std::filesystem::create_directories(directory);
}

void RenderTest::TearDown()
{
    std::filesystem::remove_all(directory);
}

std::vector<std::string> RenderTest::filesInDirectory() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no particular order; sorting lets tests compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
