/*
 * Checks the text that two sets of number formatters write into a caller's buffer. The first two
 * tests send float2string and dB2string through one helper that returns what was written as a
 * string, and compare it with fixed texts of eight characters. The other two take the editor's
 * converters as function pointers: one compares their text in each range of values, the other
 * feeds them huge and non-finite values and looks at the bytes around the buffer's end.
 */
#include "EditorFormatters.h"
#include "ValueStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The 16 bytes start as zeros, so an eight-character text is terminated here even if the formatter
// writes no null itself.
std::string hostDisplay(void (*format)(float, char*), float value)
{
    char text[16] = {};
    format(value, text);
    return text;
}

} // namespace

TEST(HostDisplay, Float2StringTruncatesToEightCharacters)
{
    // Digits are cut, not rounded: 0.7f is stored as 0.69999999, which rounding would show as
    // 0.700000. Huge begins where the whole part needs more than eight characters: 12345678 and
    // -9999999 still fit, 1.0e8 and -1.0e7 need nine.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.500000"},   {0.7f, "0.699999"},     {1.0f, "1.000000"},   {5.0f, "5.000000"},
        {14.0f, "14.00000"},  {0.0f, "0.000000"},     {-0.0f, "0.000000"},  {-6.0205998f, "-6.02059"},
        {1234567.0f, "1234567."}, {12345678.0f, "12345678"},
        {1.0e8f, " Huge!  "}, {-9999999.0f, "-9999999"}, {-1.0e7f, " Huge!  "}, {INFINITY, " Huge!  "},
        {-INFINITY, " Huge!  "},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(hostDisplay(float2string, value), expected) << value;
    // For NaN the wording is left open and just the width is held to eight.
    EXPECT_EQ(hostDisplay(float2string, NAN).size(), 8u);
}

TEST(HostDisplay, DB2String)
{
    // The text is 20 * log10(value), cut to eight characters: 0.5 gives -6.0205999 and so
    // "-6.02059". Zero and negative values have no logarithm and share the "-oo" text.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "  -oo   "}, {-1.0f, "  -oo   "}, {1.0f, "0.000000"}, {0.5f, "-6.02059"},
        {0.25f, "-12.0411"}, {10.0f, "20.00000"}, {INFINITY, " Huge!  "},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(hostDisplay(dB2string, value), expected) << value;
}

TEST(EditorFormatters, TextForEachRange)
{
    struct Case {
        void (*format)(float, char*);
        float value;
        const char* text;
    };
    // Some texts look one too low because the float lies just under the decimal: 0.005f as LFO
    // time is 499.99999 ms, cut to 499. The bipolar curve is a signed square: 0.6 is 0.2 above the
    // middle on a scale of -1 to 1, and 0.2 squared is 4 percent.
    const Case cases[] = {
        {convertPercent, 0.5f, "50.00"},      {convertPercent, 0.01f, "1.00"},
        {convertHertz, 0.1f, "2205"},         {convertHertz, 1.0f, "22050"},
        {convertLfoTime, 0.0f, "OFF"},        {convertLfoTime, 0.005f, "499ms"},
        {convertLfoTime, 0.01f, "999ms"},     {convertLfoTime, 0.05f, "5.00s"},
        {convertLfoTime, 0.5f, "50.0s"},      {convertLfoTime, 0.0625f, "6.25s"},
        {convertReleaseTime, 0.0f, "0ms"},    {convertReleaseTime, 0.005f, "4ms"},
        {convertReleaseTime, 0.5f, "500ms"},  {convertReleaseTime, 1.0f, "1.00s"},
        {convertAttackTime, 0.0f, "0ns"},     {convertAttackTime, 0.0005f, "500us"},
        {convertAttackTime, 0.005f, "5.0ms"}, {convertAttackTime, 0.05f, "50ms"},
        {convertAttackTime, 2.0f, "2.00s"},   {convertBipolar, 0.5f, "OFF"},
        {convertBipolar, 0.0f, "-100.0"},     {convertBipolar, 0.25f, "-25.0"},
        {convertBipolar, 0.6f, "+4.0"},       {convertBipolar, 1.0f, "+100.0"},
    };
    for (const Case& c : cases) {
        char text[kFormatterTextSize] = {};
        c.format(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(EditorFormatters, AbsurdValuesStayInTheBuffer)
{
    for (auto format : {convertPercent, convertHertz, convertLfoTime, convertReleaseTime, convertAttackTime,
                        convertBipolar}) {
        for (float value : {3.0e38f, -3.0e38f, NAN, INFINITY}) {
            // Eight bytes more than a formatter may use, all filled with 'z', so that a write
            // reaching the last one shows and a terminating null must come from the formatter.
            char text[kFormatterTextSize + 8];
            std::fill(std::begin(text), std::end(text), 'z');
            format(value, text);
            EXPECT_EQ(text[kFormatterTextSize + 7], 'z');
            EXPECT_LT(std::string(text, kFormatterTextSize).find('\0'), kFormatterTextSize);
        }
    }
}
