// Fixtures for the renderer's tests: files made with libsndfile, the renderer
// binary run as a user runs it, and the output the same host calls give when
// made directly through HostedEffect.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Audio {
    std::vector<float> samples; // interleaved
    int channels = 2;
    int sampleRate = 44100;
    int format = 0; // libsndfile's format word

    int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }
};

// The test host's deterministic stereo signal, interleaved.
std::vector<float> testSignal(int64_t frames);

void writeAudio(const std::filesystem::path& path, const Audio& audio);
Audio readAudio(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> readBytes(const std::filesystem::path& path);

struct RunResult {
    int exitCode;
    std::string errors; // what the renderer printed on stderr
};

// Where the renderer's standard input comes from and its output goes.
struct StandardStreams {
    std::filesystem::path input = "/dev/null";
    std::filesystem::path output = "/dev/null";
};

// Runs dualfilter-render with `arguments` in `directory`.
RunResult runRenderer(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                      const StandardStreams& streams = {});

// Starts dualfilter-render in `directory` without waiting: its standard
// output goes to `outputDescriptor`, its errors to the file `errors`, and its
// temporary files to `temporaryDirectory` (TMPDIR). No core files.
int startRenderer(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                  int outputDescriptor, const std::filesystem::path& errors,
                  const std::filesystem::path& temporaryDirectory);
// Waits for it: its exit status as a shell reports it (128 + the signal
// that ended it).
int waitForRenderer(int processId);

// What a host does before rendering, and at given frames while rendering.
struct HostSetup {
    int32_t blockSize = 512;
    std::optional<int32_t> program{};
    bool demoProgram = false;
    std::vector<std::pair<int32_t, float>> parameters{};
    std::optional<double> tempo{};
};

struct HostEvent {
    int64_t frame;
    std::vector<std::array<unsigned char, 3>> midi;
    std::optional<double> tempo;
};

// The effect's output for stereo `input`, through the plug-in binary driven
// directly: the renderer's pre-roll, then blocks of the setup's size, split
// where events fall.
std::vector<float> renderDirectly(const std::vector<float>& input, const HostSetup& setup,
                                  const std::vector<HostEvent>& events = {});

// A standard MIDI file of one track: division, then (delta ticks, raw event bytes).
std::vector<unsigned char> midiFile(uint16_t division,
                                    const std::vector<std::pair<uint32_t, std::vector<unsigned char>>>& events,
                                    uint16_t format = 0);

// A fresh directory per test, removed afterwards.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path file(const std::string& name) const { return directory / name; }
    std::vector<std::string> filesInDirectory() const;

    std::filesystem::path directory;
};
