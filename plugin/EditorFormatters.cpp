#include "EditorFormatters.h"

#include <cmath>
#include <cstdio>

namespace {

// Thresholds are compared as the floats nearest the decimals they name.
constexpr float kOneHundredth = 0.01f;
constexpr float kOneTenth = 0.1f;
constexpr float kOneThousandth = 0.001f;

template <typename... Args>
void format(char* text, const char* pattern, Args... args)
{
    std::snprintf(text, kFormatterTextSize, pattern, args...);
}

// (int) truncation of a double product; out-of-range and NaN products, which
// only a misbehaving host can cause, print as 0 instead of being undefined.
int truncated(double product)
{
    return std::fabs(product) < 2147483647.0 ? static_cast<int>(product) : 0;
}

} // namespace

void convertPercent(float value, char* text)
{
    format(text, "%.2f", value * 100.0);
}

void convertHertz(float value, char* text)
{
    format(text, "%.0f", value * 22050.0);
}

void convertLfoTime(float value, char* text)
{
    if (value == 0.0f)
        format(text, "OFF");
    else if (value <= kOneHundredth)
        format(text, "%ims", truncated(value * 100000.0));
    else if (value <= kOneTenth)
        format(text, "%.2fs", value * 100.0);
    else
        format(text, "%.1fs", value * 100.0);
}

void convertReleaseTime(float value, char* text)
{
    if (value == 0.0f)
        format(text, "0ms");
    else if (value < 1.0f)
        format(text, "%ims", truncated(value * 1000.0));
    else
        format(text, "%.2fs", static_cast<double>(value));
}

void convertAttackTime(float value, char* text)
{
    if (value == 0.0f)
        format(text, "0ns");
    else if (value < kOneThousandth)
        format(text, "%ius", truncated(value * 1000000.0));
    else if (value < kOneHundredth)
        format(text, "%.1fms", value * 1000.0);
    else if (value < 1.0f)
        format(text, "%ims", truncated(value * 1000.0));
    else
        format(text, "%.2fs", static_cast<double>(value));
}

void convertBipolar(float value, char* text)
{
    if (value == 0.5f) {
        format(text, "OFF");
        return;
    }
    double m = 2.0 * value - 1.0;
    double amount = 100.0 * m * m;
    format(text, value < 0.5f ? "-%.1f" : "+%.1f", amount);
}
