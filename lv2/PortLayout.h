// The plug-in's ports in index order: stereo audio in and out, the atom input
// (MIDI and the host's transport), the four meters, then one control input
// per parameter that is not reserved, in parameter order. Derived from the
// parameter table: a parameter added there becomes the last port, and no
// port moves.
#pragma once

#include "DualFilterEngine.h"
#include "ParameterTable.h"

#include <array>
#include <cstdint>

constexpr uint32_t kAudioInPorts[2] = {0, 1};
constexpr uint32_t kAudioOutPorts[2] = {2, 3};
constexpr uint32_t kEventsPort = 4;

struct MeterPort {
    MeterId meter;
    const char* symbol;
    const char* name;
};

inline constexpr MeterPort kMeterPorts[] = {
    {MeterId::unit1, "level_unit1", "Unit 1 level"},
    {MeterId::unit2, "level_unit2", "Unit 2 level"},
    {MeterId::input, "level_in", "Input level"},
    {MeterId::output, "level_out", "Output level"},
};

constexpr uint32_t kFirstMeterPort = 5;
constexpr uint32_t kFirstControlPort = kFirstMeterPort + static_cast<uint32_t>(std::size(kMeterPorts));

constexpr int32_t countControlPorts()
{
    int32_t count = 0;
    for (const ParameterRecord& record : kParameters)
        count += record.application != Application::reserved ? 1 : 0;
    return count;
}

constexpr int32_t kNumControlPorts = countControlPorts();

// The parameter index behind each control port, from kFirstControlPort on.
constexpr std::array<int32_t, kNumControlPorts> makeControlPortParameters()
{
    std::array<int32_t, kNumControlPorts> parameters{};
    size_t next = 0;
    for (const ParameterRecord& record : kParameters)
        if (record.application != Application::reserved)
            parameters[next++] = record.index;
    return parameters;
}

inline constexpr std::array<int32_t, kNumControlPorts> kControlPortParameters = makeControlPortParameters();

// The control port of a parameter, or -1 for a reserved or unknown index.
constexpr int32_t controlPortOf(int32_t parameter)
{
    for (int32_t i = 0; i < kNumControlPorts; ++i)
        if (kControlPortParameters[static_cast<size_t>(i)] == parameter)
            return static_cast<int32_t>(kFirstControlPort) + i;
    return -1;
}

constexpr uint32_t kNumPorts = kFirstControlPort + static_cast<uint32_t>(kNumControlPorts);
