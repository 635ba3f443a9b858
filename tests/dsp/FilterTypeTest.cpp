/*
 * Checks the short and long filter names the editor shows, and the empty strings given for numbers
 * outside the table.
 */
#include "FilterType.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(FilterType, NamesAsTheEditorShowsThem)
{
    struct Case {
        int type;
        const char* shortName;
        const char* longName;
    };
    const Case cases[] = {
        {kRbjLp, "RBJ LP", "RBJ audio EQ biquad filter LP"},
        {kMoogLp3, "MoogLP3", "Stilson/Smith Moog VCF 24dB reso LP (mad dentist Variation)"},
        {kStvLp, "stv_LP", "State variable filter LP  (Double Sampled)"},
        {kMoogBp3, "MoogBP3", "Stilson/Smith Moog VCF 6dB reso BP"},
        {kStvHp, "stv_HP", "State variable filter HP  (Double Sampled)"},
    };
    for (const Case& c : cases) {
        // The std::string wrapper makes this compare characters; two const char pointers would
        // compare addresses.
        EXPECT_EQ(std::string(filterTypeShortName(c.type)), c.shortName);
        EXPECT_EQ(std::string(filterTypeLongName(c.type)), c.longName);
    }
    EXPECT_EQ(kNumFilterTypes, 15);
}

TEST(FilterType, IndexOutsideTheTableHasNoName)
{
    // The nearest numbers on either side, -1 and 15, and both ends of int.
    for (const int type : {-1, int{kNumFilterTypes}, INT_MIN, INT_MAX}) {
        EXPECT_STREQ(filterTypeShortName(type), "");
        EXPECT_STREQ(filterTypeLongName(type), "");
    }
}
