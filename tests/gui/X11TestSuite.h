// A test suite with one X connection for all its tests, so the server never
// sees its last client go between tests (Xvfb resets then). Tests skip when
// there is no display or it has no XTest.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

template <class TestBase>
class X11TestSuite : public TestBase {
protected:
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY"))
            display = XOpenDisplay(nullptr);
    }
    static void TearDownTestSuite()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }
    // Empty when the suite's tests can run; else why not.
    static const char* missingServer()
    {
        if (!display)
            return "no X display (run under xvfb-run)";
        int event = 0, error = 0, major = 0, minor = 0;
        return XTestQueryExtension(display, &event, &error, &major, &minor) ? nullptr : "the X server has no XTest";
    }

    static inline Display* display = nullptr;
};
