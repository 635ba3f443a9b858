// The golden cases cover every filter type of the type table, under its own
// index and name.
#include "FilterType.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Runs the case script through the shell and keeps the text before the first tab of each output
// line. If the pipe cannot be opened, the set stays empty and the lookups in the test fail.
std::set<std::string> goldenCaseNames()
{
    std::set<std::string> names;
    FILE* cases = popen("sh " GOLDEN_CASES_SCRIPT, "r");
    if (!cases)
        return names;
    char line[8192];
    while (std::fgets(line, sizeof line, cases)) {
        const std::string text = line;
        names.insert(text.substr(0, text.find('\t')));
    }
    pclose(cases);
    return names;
}

} // namespace

TEST(GoldenCases, CoverEveryFilterTypeOfTheTable)
{
    const std::set<std::string> names = goldenCaseNames();
    for (const FilterTypeInfo& row : kFilterTypes) {
        // Names carry dashes for spaces and a two-digit index, so a type 5 called "A B" is looked
        // up as type-05-A-B.
        std::string name = row.shortName;
        for (char& c : name)
            c = c == ' ' ? '-' : c;
        char id[64];
        std::snprintf(id, sizeof id, "type-%02d-%s", static_cast<int>(row.type), name.c_str());
        for (const char* setup : {"serial-unit1-", "serial-unit2-", "parallel-"})
            EXPECT_TRUE(names.count(setup + std::string(id))) << setup << id;
    }
    // The index just past the table must not occur, which catches a case for a type the table
    // lacks.
    char beyond[32];
    std::snprintf(beyond, sizeof beyond, "type-%02d-", static_cast<int>(kNumFilterTypes));
    for (const std::string& name : names)
        EXPECT_EQ(name.find(beyond), std::string::npos) << name;
}
