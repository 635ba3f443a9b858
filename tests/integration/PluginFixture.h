// A fresh plug-in instance loaded from the built binary for every test.
#pragma once

#include "HostedEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<HostedEffect> loadPlugin(intptr_t hostVersion = 2400)
{
    std::string error;
    auto host = HostedEffect::load(DUALFILTER_PLUGIN_PATH, error, hostVersion);
    EXPECT_TRUE(host) << error;
    return host;
}

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = loadPlugin();
        ASSERT_TRUE(host);
    }
    HostedEffect& plugin() { return *host; }

    std::unique_ptr<HostedEffect> host;
};
