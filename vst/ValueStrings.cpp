/*
 * Formats parameter values as fixed-width text by producing each digit itself. dB2string answers
 * zero and below with a fixed word and passes other values, converted to decibels, to
 * float2string. That one uses fixed words for NaN and for numbers too wide, and otherwise writes
 * sign, whole part, point and as many fraction digits as fit.
 */
#include "ValueStrings.h"

#include "DetMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kDisplayWidth = 8;

// The array reference accepts only a nine-byte literal, so a word of the wrong width does not
// compile.
void writeFixed(const char (&word)[kDisplayWidth + 1], char* text)
{
    std::memcpy(text, word, sizeof word);
}

} // namespace

void float2string(float value, char* text)
{
    if (std::isnan(value)) {
        writeFixed("  NaN   ", text);
        return;
    }
    double v = value;
    bool negative = v < 0.0;
    if (negative)
        v = -v;
    // A minus sign costs one digit. The limit also catches infinity and keeps the uint32_t cast
    // below in range.
    if (v > (negative ? 9999999.0 : 99999999.0)) {
        writeFixed(" Huge!  ", text);
        return;
    }

    char digits[kDisplayWidth + 1];
    int length = 0;
    if (negative)
        digits[length++] = '-';

    double integral = std::floor(v);
    char reversed[kDisplayWidth];
    int count = 0;
    auto whole = static_cast<uint32_t>(integral);
    // Runs at least once, so a whole part of zero still gives "0".
    do {
        reversed[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (count > 0)
        digits[length++] = reversed[--count];

    if (length < kDisplayWidth)
        digits[length++] = '.';
    // A float has 24 significant bits; the fraction times ten stays exact in a
    // double for every digit that fits, so the digits are truly truncated.
    double fraction = v - integral;
    // For example, -1.5 has "-1." so far and gains 5, 0, 0, 0, 0 to become "-1.50000".
    while (length < kDisplayWidth) {
        fraction *= 10.0;
        double digit = std::floor(fraction);
        digits[length++] = static_cast<char>('0' + static_cast<int>(digit));
        fraction -= digit;
    }
    digits[length] = 0;
    std::memcpy(text, digits, sizeof digits);
}

void dB2string(float value, char* text)
{
    if (value <= 0.0f) {
        writeFixed("  -oo   ", text);
        return;
    }
    const auto decibels = static_cast<float>(20.0 * detmath::log10(static_cast<double>(value)));
    float2string(decibels, text);
}
