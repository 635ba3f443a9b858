// The renderer's own program that shows the effect off: unit 1 swept by its
// tempo-synced LFO, unit 2 opened by its envelope follower, both in parallel.
#pragma once

#include <vector>

struct NamedSetting {
    const char* name; // the host name, matched as --set matches it
    float value;
};

// In the order they are to be set: filter types first, since a type change
// restarts its unit's LFO, and each sync type after its LFO speed.
const std::vector<NamedSetting>& demoProgram();
