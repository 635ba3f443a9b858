// The built bundle's two libraries in a real X server (Xvfb in CI), loaded as
// an LV2 host loads them: the plug-in, then its panel in a window made here
// with the plug-in instance handed over, and XTest's mouse on the panel.
#include "ParameterIndex.h"
#include "PanelLayout.h"
#include "PortLayout.h"
#include "X11TestSuite.h"

#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Plays the host for the plug-in and its panel: opens both libraries, makes one of each through
// their descriptors, and checks what the panel gives back. The fixture passes itself as the
// controller and as the resize handle, so the panel's calls land in its fields as recorded port
// writes and an announced size. A test first fills in the features' data, then calls open, and
// keeps the handle in uiHandle, which the idle loop and TearDown use. The click test has to run
// the panel's idle itself between the mouse events and the checks.
const std::string kBundle = DUALFILTER_LV2_BUNDLE;
constexpr const char* kPlugin = "urn:dualfilter:dualfilter";

// The defaulted comparison lets a test compare whole lists of writes, so number, order and exact
// values all count.
struct PortWrite {
    uint32_t port;
    float value;
    bool operator==(const PortWrite&) const = default;
};

class X11Lv2Ui : public X11TestSuite<::testing::Test> {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure here keeps the test body from running, but TearDown still
        // runs, so it checks each handle before using it.
        if (const char* missing = missingServer())
            GTEST_SKIP() << missing;
        // RTLD_NOW makes an unresolved symbol fail here rather than at its first call; RTLD_LOCAL
        // keeps one library's symbols from resolving the other's.
        pluginLibrary = dlopen((kBundle + "/dualfilter.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        uiLibrary = dlopen((kBundle + "/DualFilterUI.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(pluginLibrary, nullptr) << dlerror();
        ASSERT_NE(uiLibrary, nullptr) << dlerror();
        auto pluginEntry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(pluginLibrary, "lv2_descriptor"));
        auto uiEntry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(uiLibrary, "lv2ui_descriptor"));
        ASSERT_TRUE(pluginEntry && uiEntry);
        plugin = pluginEntry(0);
        ui = uiEntry(0);
        ASSERT_TRUE(plugin && ui);
        EXPECT_STREQ(ui->URI, "urn:dualfilter:dualfilter#ui");
        // A host counts the index up until it gets null, so null at 1 means the library offers a
        // single panel.
        EXPECT_EQ(uiEntry(1), nullptr);
        instance = plugin->instantiate(plugin, 44100.0, kBundle.c_str(), nullptr);
        ASSERT_NE(instance, nullptr);

        // The offset of 10, 60 makes window and root coordinates differ, which is why the click
        // below has to translate its position.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 60, 610, 260, 0, 0, 0);
        XMapWindow(display, parent);
        // Xlib buffers requests; without this a panel on its own connection could be handed a
        // window the server does not know yet.
        XSync(display, False);
    }
    // The panel goes first: it was given the instance, and destroying the parent window would
    // destroy the panel's window with it.
    void TearDown() override
    {
        if (uiHandle)
            ui->cleanup(uiHandle);
        if (instance)
            plugin->cleanup(instance);
        if (parent)
            XDestroyWindow(display, parent);
        if (display)
            XSync(display, False);
        // The plug-in's library stays loaded: its objects' destructors are registered with the process.
    }

    // Format 0 is LV2's plain float for a control port. A write of another format or size is
    // dropped, so it never shows in the list.
    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        if (size == sizeof(float) && format == 0)
            static_cast<X11Lv2Ui*>(controller)->writes.push_back({port, *static_cast<const float*>(buffer)});
    }
    // The list is taken by value so that the null LV2 expects at its end can be added here.
    LV2UI_Handle open(std::vector<const LV2_Feature*> features, const char* pluginUri = kPlugin)
    {
        features.push_back(nullptr);
        return ui->instantiate(ui, pluginUri, kBundle.c_str(), write, this, &widget, features.data());
    }
    // Without children the list is null and the count 0, which makes an empty vector.
    std::vector<Window> childrenOfParent()
    {
        Window root = 0, up = 0, *list = nullptr;
        unsigned int count = 0;
        XQueryTree(display, parent, &root, &up, &list, &count);
        std::vector<Window> children(list, list + count);
        XFree(list);
        return children;
    }
    // The host's idle for the panel, until the condition holds.
    template <class Condition>
    bool idleUntil(const LV2UI_Idle_Interface& idle, Condition done, int rounds = 300)
    {
        // 300 rounds with 10 ms of sleep wait about 3 seconds before giving up. A condition that
        // is always false simply runs the given rounds.
        for (int i = 0; i < rounds; ++i) {
            idle.idle(uiHandle);
            XSync(display, False);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void* pluginLibrary = nullptr;
    void* uiLibrary = nullptr;
    const LV2_Descriptor* plugin = nullptr;
    const LV2UI_Descriptor* ui = nullptr;
    LV2_Handle instance = nullptr;
    LV2UI_Handle uiHandle = nullptr;
    LV2UI_Widget widget = nullptr;
    Window parent = 0;
    std::vector<PortWrite> writes;
    int announcedWidth = 0, announcedHeight = 0;
    // Returning 0 tells the panel that the resize succeeded.
    LV2UI_Resize resize{this, [](LV2UI_Feature_Handle handle, int width, int height) {
                            static_cast<X11Lv2Ui*>(handle)->announcedWidth = width;
                            static_cast<X11Lv2Ui*>(handle)->announcedHeight = height;
                            return 0;
                        }};
    // The data stay null until a test sets them, because the instance and the window do not exist
    // yet when the members are initialised.
    LV2_Feature instanceAccess{LV2_INSTANCE_ACCESS_URI, nullptr};
    LV2_Feature parentFeature{LV2_UI__parent, nullptr};
    LV2_Feature resizeFeature{LV2_UI__resize, &resize};
};

TEST_F(X11Lv2Ui, IsRefusedWithoutTheInstanceOrForAnotherPlugin)
{
    // The first call leaves out the instance, the second gives it but names another plug-in; the
    // empty child list shows that neither left a window behind.
    instanceAccess.data = instance;
    parentFeature.data = reinterpret_cast<void*>(uintptr_t(parent));
    EXPECT_EQ(open({&parentFeature, &resizeFeature}), nullptr);
    EXPECT_EQ(open({&instanceAccess, &parentFeature}, "urn:another:plugin"), nullptr);
    EXPECT_TRUE(childrenOfParent().empty());
}

TEST_F(X11Lv2Ui, OpensInTheHostsWindowAndAClickWritesItsPort)
{
    instanceAccess.data = instance;
    parentFeature.data = reinterpret_cast<void*>(uintptr_t(parent));
    uiHandle = open({&instanceAccess, &parentFeature, &resizeFeature});
    ASSERT_NE(uiHandle, nullptr);
    XSync(display, False);
    const std::vector<Window> children = childrenOfParent();
    ASSERT_EQ(children.size(), 1u);
    // The widget pointer carries the X window's id itself, not an address.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(widget), children[0]);
    EXPECT_EQ(announcedWidth, 610);
    EXPECT_EQ(announcedHeight, 260);
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(ui->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);
    idleUntil(*idle, [] { return false; }, 10); // mapped and drawn

    const auto* routing = std::find_if(std::begin(kPanelControls), std::end(kPanelControls),
                                       [](const PanelControl& c) { return c.parameter == kRouting; });
    int x = 0, y = 0;
    Window child = 0;
    // XTest takes root coordinates, so the middle of the control's rectangle is translated from
    // the host's window.
    XTranslateCoordinates(display, parent, DefaultRootWindow(display), (routing->rect.left + routing->rect.right) / 2,
                          (routing->rect.top + routing->rect.bottom) / 2, &x, &y, &child);
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    // About 100 ms of idling lets the panel handle the press before the release arrives.
    idleUntil(*idle, [] { return false; }, 10);
    XTestFakeButtonEvent(display, 1, False, 0);
    const auto routingPort = static_cast<uint32_t>(controlPortOf(kRouting));
    EXPECT_TRUE(idleUntil(*idle, [&] { return !writes.empty(); }));
    // Exactly one write is expected; a second one made in the same idle would fail the comparison.
    EXPECT_EQ(writes, (std::vector<PortWrite>{{routingPort, 1.0f}}));
}

} // namespace
