// A progress bar on the standard error stream, for renders long enough to
// wait for: it appears only on a terminal, after half a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class Progress {
public:
    Progress(std::string label, int64_t totalFrames, bool enabled);
    ~Progress() { finish(); }

    void update(int64_t framesDone);
    // Clears the bar's line, if one was drawn.
    void finish();

private:
    using Clock = std::chrono::steady_clock;

    std::string label;
    int64_t totalFrames;
    bool enabled;
    bool drawn = false;
    Clock::time_point start = Clock::now();
    Clock::time_point lastDraw{};
};
