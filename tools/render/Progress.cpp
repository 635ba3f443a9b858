/*
 * Draws a one-line bar on stderr that overwrites itself with carriage returns. Callers report
 * frames through update, which drops calls that come too early or too soon after the last drawing;
 * finish wipes the line, and the destructor calls it too.
 */
#include "Progress.h"

#include <cstdio>

namespace {

constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

} // namespace

// A total of zero or less turns the bar off, which also keeps update from dividing by zero.
Progress::Progress(std::string label, int64_t totalFrames, bool enabled)
    : label(std::move(label)), totalFrames(totalFrames), enabled(enabled && totalFrames > 0)
{
}

void Progress::update(int64_t framesDone)
{
    if (!enabled)
        return;
    const auto now = Clock::now();
    if (now - start < kQuietStart || now - lastDraw < kRedrawInterval)
        return;
    lastDraw = now;
    const double fraction = static_cast<double>(framesDone) / static_cast<double>(totalFrames);
    const int filled = static_cast<int>(fraction * kBarWidth);
    const double elapsed = std::chrono::duration<double>(now - start).count();
    // Assumes a steady pace: a quarter done after 2 s gives 2 / 0.25 - 2 = 6 s left.
    const double left = fraction > 0.0 ? elapsed / fraction - elapsed : 0.0;
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = 0;
    std::fprintf(stderr, "\r%s [%s] %3d%%  %ds left ", label.c_str(), bar, static_cast<int>(fraction * 100.0),
                 static_cast<int>(left + 0.5));
    std::fflush(stderr);
    drawn = true;
}

void Progress::finish()
{
    if (!drawn)
        return;
    // The 20 extra columns cover the brackets, percentage and time: 17 characters plus the digits
    // of the seconds.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(label.size()) + kBarWidth + 20, "");
    std::fflush(stderr);
    drawn = false;
}
