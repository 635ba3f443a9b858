// The panel as an LV2 UI on a headless frame: what it needs from the host,
// its pixels against the VST 2 editor's, and where its edits go.
#include "CreateEffect.h"
#include "DualFilterEditor.h"
#include "Lv2Effect.h"
#include "Lv2PanelUi.h"
#include "ParameterIndex.h"
#include "PortLayout.h"
#include "PortValues.h"
#include "platform/headless/HeadlessWindow.h"

#include <gtest/gtest.h>
#include <lv2/instance-access/instance-access.h>

#include <algorithm>
#include <vector>

namespace {

// Compared as whole vectors, so a missing, repeated or reordered write fails a test as well as a
// wrong value.
struct PortWrite {
    uint32_t port;
    float value;
    bool operator==(const PortWrite&) const = default;
};

struct Touch {
    uint32_t port;
    bool grabbed;
    bool operator==(const Touch&) const = default;
};

// Reports VST 2.4 and answers 0 to every other request, which leaves the effect without any host
// service.
intptr_t VSTCALLBACK quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::vector<uint32_t> capture(DualFilterEditor& editor)
{
    std::vector<uint32_t> pixels(610 * 260);
    PanelPixels picture{610, 260, pixels.data()};
    EXPECT_TRUE(editor.copyPanelPixels(picture));
    return pixels;
}

// A host that offers the instance, a parent window and gestures, and keeps
// what the panel writes to the ports.
struct PanelUiFixture {
    // Declared before instanceAccess, which takes its address. The fixture also has to outlive any
    // UI it opens, because the UI keeps it as controller for its writes.
    std::unique_ptr<Lv2Effect> instance = Lv2Effect::create(nullptr);
    std::vector<PortWrite> writes;
    std::vector<Touch> touches;
    // Only the address is handed over, as a parent handle that is not null.
    int parentWindow = 0;
    LV2UI_Touch touch{this, [](LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
                          static_cast<PanelUiFixture*>(handle)->touches.push_back({port, grabbed});
                      }};
    LV2_Feature instanceAccess{LV2_INSTANCE_ACCESS_URI, instance.get()};
    LV2_Feature parent{LV2_UI__parent, &parentWindow};
    LV2_Feature touchFeature{LV2_UI__touch, &touch};

    // Format 0 means a plain float for a control port. ASSERT returns from this function, so a
    // write of another size or format is not recorded.
    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        ASSERT_EQ(size, sizeof(float));
        ASSERT_EQ(format, 0u);
        static_cast<PanelUiFixture*>(controller)->writes.push_back({port, *static_cast<const float*>(buffer)});
    }
    // Takes the list by value to add the null that ends an LV2 feature array. That array is gone
    // once open returns.
    std::unique_ptr<Lv2PanelUi> open(std::vector<const LV2_Feature*> features)
    {
        features.push_back(nullptr);
        return Lv2PanelUi::create(features.data(), write, this);
    }
    std::unique_ptr<Lv2PanelUi> open() { return open({&instanceAccess, &parent, &touchFeature}); }
};

// The parameter must have a row in kPanelControls, since the search result is used directly.
CPoint centreOf(int32_t parameter)
{
    const auto* row = std::find_if(std::begin(kPanelControls), std::end(kPanelControls),
                                   [&](const PanelControl& c) { return c.parameter == parameter; });
    return {(row->rect.left + row->rect.right) / 2, (row->rect.top + row->rect.bottom) / 2};
}

// Scripts a press (button state 1) and a release (0) at the same point, then idles once, so the
// checks that follow see the panel after its idle work. The cast requires a frame built on the
// headless window.
void click(Lv2PanelUi& ui, CPoint where)
{
    auto& mouse = *static_cast<HeadlessWindow*>(ui.panelEditor().getFrame()->getPlatformWindow());
    mouse.scriptMouse(1, where);
    mouse.scriptMouse(0, where);
    ui.idle();
}

TEST(Lv2PanelUi, RefusesAHostWithoutTheInstanceOrAParentWindow)
{
    PanelUiFixture host;
    EXPECT_EQ(host.open({&host.parent}), nullptr);
    EXPECT_EQ(host.open({&host.instanceAccess}), nullptr);
    // Touch is left out here: gestures are optional, the other two features are not.
    EXPECT_NE(host.open({&host.instanceAccess, &host.parent}), nullptr);
}

TEST(Lv2PanelUi, ShowsTheVst2EditorsPixelsForTheSameState)
{
    PanelUiFixture host;
    DualFilter vst(quietHost);
    ASSERT_TRUE(attachEditor(vst));
    auto& vstEditor = *static_cast<DualFilterEditor*>(vst.getEditor());
    // Both effects get the same program and filter type before either panel opens, so any
    // differing pixel comes from the panels.
    for (DualFilter* effect : {&vst, &host.instance->effect()}) {
        effect->setProgram(11);
        effect->setParameter(kFilterType, 9.0f);
    }
    std::unique_ptr<Lv2PanelUi> ui = host.open();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(vstEditor.open(nullptr));
    ui->idle();
    vstEditor.idle();
    EXPECT_EQ(capture(ui->panelEditor()), capture(vstEditor));
}

TEST(Lv2PanelUi, AClickWritesItsPortInsideAGestureAndReachesTheEffect)
{
    PanelUiFixture host;
    std::unique_ptr<Lv2PanelUi> ui = host.open();
    ASSERT_NE(ui, nullptr);
    const auto port = static_cast<uint32_t>(controlPortOf(kRouting));
    const float before = host.instance->effect().getParameter(kRouting);

    click(*ui, centreOf(kRouting));

    // Routing is a switch with two states, so a click from 0 writes 1 and a click from 1 writes 0.
    const float after = before < 0.5f ? 1.0f : 0.0f;
    EXPECT_EQ(host.writes, (std::vector<PortWrite>{{port, after}}));
    EXPECT_EQ(host.touches, (std::vector<Touch>{{port, true}, {port, false}}));
    EXPECT_EQ(host.instance->effect().getParameter(kRouting), after);
}

TEST(Lv2PanelUi, AnEditToTheValueThePortAlreadyHoldsStillReachesTheEffect)
{
    // A program change leaves the ports as they were: clicking back to the
    // port's value writes no change the plug-in would apply.
    PanelUiFixture host;
    std::unique_ptr<Lv2PanelUi> ui = host.open();
    ASSERT_NE(ui, nullptr);
    DualFilter& effect = host.instance->effect();
    const float portValue = effect.getParameter(kRouting) < 0.5f ? 0.0f : 1.0f;
    // Moves the effect away from the port without a port write, as a program change does. If the
    // port holds 0, the effect is now at 1.
    effect.setParameter(kRouting, 1.0f - portValue);
    // Lets the panel pick up the new value first, so the click toggles from there back to
    // portValue.
    ui->idle();

    click(*ui, centreOf(kRouting));

    EXPECT_EQ(effect.getParameter(kRouting), portValue);
}

TEST(Lv2PanelUi, AChoiceIsWrittenAsItsNumberAndAppliedAsThePortWillApplyIt)
{
    PanelUiFixture host;
    DualFilter& effect = host.instance->effect();
    // The null stands for a host without touch, so beginning an edit must do without it.
    Lv2PanelEffect panel(effect, PanelUiFixture::write, &host, nullptr);

    panel.setParameterFromPanel(kFilterType, 9.0f);
    panel.beginParameterEdit(kFilterType); // no touch offered: nothing to tell

    const auto port = static_cast<uint32_t>(controlPortOf(kFilterType));
    EXPECT_EQ(host.writes, (std::vector<PortWrite>{{port, 9.0f}}));
    // The port gets the plain number 9, while the effect gets what the port conversion makes of 9,
    // so both routes end at the same value.
    EXPECT_EQ(effect.getParameter(kFilterType), *parameterValueOf(kParameters[kFilterType], 9.0f));
    EXPECT_TRUE(host.touches.empty());
}

} // namespace
