// The factory bank's 16 programs: each a name and the parameters it sets by
// their host names, on top of the default program.
#pragma once

#include <array>
#include <vector>

struct FactorySetting {
    const char* parameter;
    float value;
};

struct FactoryProgram {
    const char* name; // at most 23 characters
    std::vector<FactorySetting> settings;
};

constexpr int kFactoryPrograms = 16;

const std::array<FactoryProgram, kFactoryPrograms>& factoryPrograms();
