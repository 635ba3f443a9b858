#include "EditorFormatters.h"

#include <cmath>
#include <cstdio>

namespace {

// Thresholds are compared as the floats nearest the decimals they name.
constexpr float kOneHundredth = 0.01f;
constexpr float kOneTenth = 0.1f;
constexpr float kOneThousandth = 0.001f;

// (int) truncation of a double product; out-of-range and NaN products, which
// only a misbehaving host can cause, print as 0 instead of being undefined.
int truncated(double product)
{
    return std::fabs(product) < 2147483647.0 ? static_cast<int>(product) : 0;
}

} // namespace

void convertPercent(float value, char* text)
{
    std::snprintf(text, kFormatterTextSize, "%.2f", value * 100.0);
}

void convertHertz(float value, char* text)
{
    std::snprintf(text, kFormatterTextSize, "%.0f", value * 22050.0);
}

void convertLfoTime(float value, char* text)
{
    if (value == 0.0f)
        std::snprintf(text, kFormatterTextSize, "OFF");
    else if (value <= kOneHundredth)
        std::snprintf(text, kFormatterTextSize, "%ims", truncated(value * 100000.0));
    else if (value <= kOneTenth)
        std::snprintf(text, kFormatterTextSize, "%.2fs", value * 100.0);
    else
        std::snprintf(text, kFormatterTextSize, "%.1fs", value * 100.0);
}

void convertSyncedLfoTime(float value, char* text)
{
    // A note length in milliseconds is rarely a float: 0.005 lies just below
    // half a second and would read 499ms.
    if (value > 0.0f && value <= kOneHundredth)
        std::snprintf(text, kFormatterTextSize, "%ims", truncated(std::round(value * 100000.0)));
    else
        convertLfoTime(value, text);
}

void convertReleaseTime(float value, char* text)
{
    if (value == 0.0f)
        std::snprintf(text, kFormatterTextSize, "0ms");
    else if (value < 1.0f)
        std::snprintf(text, kFormatterTextSize, "%ims", truncated(value * 1000.0));
    else
        std::snprintf(text, kFormatterTextSize, "%.2fs", static_cast<double>(value));
}

void convertAttackTime(float value, char* text)
{
    if (value == 0.0f)
        std::snprintf(text, kFormatterTextSize, "0ns");
    else if (value < kOneThousandth)
        std::snprintf(text, kFormatterTextSize, "%ius", truncated(value * 1000000.0));
    else if (value < kOneHundredth)
        std::snprintf(text, kFormatterTextSize, "%.1fms", value * 1000.0);
    else if (value < 1.0f)
        std::snprintf(text, kFormatterTextSize, "%ims", truncated(value * 1000.0));
    else
        std::snprintf(text, kFormatterTextSize, "%.2fs", static_cast<double>(value));
}

void convertBipolar(float value, char* text)
{
    if (value == 0.5f) {
        std::snprintf(text, kFormatterTextSize, "OFF");
        return;
    }
    double m = 2.0 * value - 1.0;
    double amount = 100.0 * m * m;
    if (value < 0.5f)
        std::snprintf(text, kFormatterTextSize, "-%.1f", amount);
    else
        std::snprintf(text, kFormatterTextSize, "+%.1f", amount);
}
