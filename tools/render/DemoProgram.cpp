#include "DemoProgram.h"

const std::vector<NamedSetting>& demoProgram()
{
    static const std::vector<NamedSetting> settings = {
        {"Routing ser/par", 1.0f}, // parallel
        {"Filter Type", 2.0f},       // MoogLP2
        {"Cutoff", 0.35f},
        {"Reso", 0.6f},
        {"LFOShape", 0.625f},        // sine
        {"Sync Type", 5.5f / 14.0f}, // one cycle per bar of four beats
        {"LFOAmount", 0.85f},
        {"Filter Type2", 13.0f},     // stv_BP
        {"Cutoff2", 0.2f},
        {"Reso2", 0.5f},
        {"EnvFollow2Amt", 0.9f},
        {"EnvFollow2Att", 0.1f},
        {"EnvFollow2Rel", 0.5f},
        {"Vol", 0.6f}, // makes up for the parallel mix and the filtered-away highs
    };
    return settings;
}
