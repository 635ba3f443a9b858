// The built-in bitmaps: every id has its size, and a panel drawn through the
// headless backend shows background, knob, button and display as they should.
#include "GuiTestSupport.h"

#include "CAnimKnob.h"
#include "COnOffButton.h"
#include "CParamDisplay.h"
#include "CVuMeter.h"
#include "PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(Resources, EveryBitmapHasItsSize)
{
    const struct {
        int32_t id, width, height;
    } sizes[] = {{128, 610, 260}, {129, 33, 1947}, {130, 38, 14},  {131, 41, 16},  {132, 26, 34},  {133, 63, 675},
                 {134, 90, 70},   {135, 114, 50},  {136, 27, 38},  {137, 38, 14},  {138, 610, 260}, {139, 109, 5},
                 {140, 109, 5},   {141, 21, 26},   {142, 33, 1947}, {143, 109, 5}, {144, 109, 5},  {145, 21, 26},
                 {146, 21, 52},   {147, 20, 20},   {148, 5, 10},   {149, 114, 28}, {150, 340, 52}, {151, 85, 52},
                 {152, 71, 52},   {153, 284, 52},  {154, 12, 28}};
    for (const auto& s : sizes) {
        CBitmap* bitmap = new CBitmap(s.id);
        EXPECT_EQ(bitmap->getWidth(), s.width) << s.id;
        EXPECT_EQ(bitmap->getHeight(), s.height) << s.id;
        bitmap->forget();
    }
    CBitmap* none = new CBitmap(155);
    EXPECT_FALSE(none->isLoaded());
    none->forget();
}

void hertz(float value, char* text)
{
    std::snprintf(text, 256, "%.0f", double(value) * 22050.0);
}

// A strip frame of a bitmap, for comparing with what the panel shows.
CColor stripPixel(CBitmap* strip, CCoord x, CCoord y)
{
    return CColor::fromPixel(strip->getPixels().at(x, y));
}

struct PanelRender : ::testing::Test {
    std::vector<HostCall> calls;
    TestEffect effect;
    CFrame frame{CRect(0, 0, 610, 260), nullptr, nullptr};
    RecordingListener listener;
    CBitmap* background = new CBitmap(128);
    CBitmap* knobStrip = new CBitmap(129);
    CBitmap* centredStrip = new CBitmap(142);
    CBitmap* onSwitch = new CBitmap(132);
    CBitmap* displayBack = new CBitmap(130);
    CBitmap* meterLit = new CBitmap(143);
    CBitmap* meterDark = new CBitmap(144);

    ~PanelRender() override
    {
        for (CBitmap* b : {background, knobStrip, centredStrip, onSwitch, displayBack, meterLit, meterDark})
            b->forget();
    }
    CColor at(CCoord x, CCoord y) { return frame.getDrawContext()->getPoint({x, y}); }
};

TEST_F(PanelRender, BackgroundKnobButtonAndDisplay)
{
    frame.setBackground(background);
    // Cutoff 1 at 1.0, the LFO amount knob centred, unit 1 on, the cutoff
    // display at its top value and the In meter half way.
    auto* cutoff = new CAnimKnob({84, 20, 117, 52}, &listener, 0, 59, 33, knobStrip);
    cutoff->setValue(1.0f);
    frame.addView(cutoff);
    auto* amount = new CAnimKnob({192, 20, 225, 52}, &listener, 3, 59, 33, centredStrip);
    amount->setValue(0.5f);
    frame.addView(amount);
    auto* on = new COnOffButton({548, 43, 574, 60}, &listener, 5, onSwitch);
    on->setValue(1.0f);
    frame.addView(on);
    auto* display = new CParamDisplay({87, 52, 116, 60}, displayBack, 1);
    display->setFont(kNormalFontVerySmall);
    display->setFontColor(kBlackCColor);
    display->setBackColor(kWhiteCColor);
    display->setStringConvert(hertz);
    display->setValue(1.0f);
    frame.addView(display);
    auto* meter = new CVuMeter({458, 76, 567, 81}, meterLit, meterDark, 11, kHorizontal);
    meter->setValue(0.5f);
    frame.addView(meter);
    frame.idle();

    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string png = std::string(info->name()) + ".png";
    ASSERT_TRUE(writePng(png.c_str(), frame.getFrameBuffer()));
    auto* window = static_cast<HeadlessWindow*>(frame.getPlatformWindow());
    EXPECT_EQ(window->getScreen().pixels, frame.getFrameBuffer().pixels) << "everything drawn is shown";

    // Outside every control: the background as it is.
    for (CPoint p : {CPoint(0, 0), CPoint(30, 40), CPoint(300, 240), CPoint(609, 259), CPoint(430, 70)})
        EXPECT_EQ(at(p.x, p.y), stripPixel(background, p.x, p.y)) << p.x << "," << p.y;
    // Knobs of the filter rows show rows 0 to 31 of their frame: the last
    // frame for 1.0, the middle one (29) for a centred amount.
    for (CCoord y = 0; y < 32; y += 5)
        for (CCoord x = 0; x < 33; x += 4) {
            ASSERT_EQ(at(84 + x, 20 + y), stripPixel(knobStrip, x, 58 * 33 + y)) << x << "," << y;
            ASSERT_EQ(at(192 + x, 20 + y), stripPixel(centredStrip, x, 29 * 33 + y)) << x << "," << y;
        }
    EXPECT_NE(stripPixel(knobStrip, 3, 0 * 33 + 16), stripPixel(knobStrip, 3, 58 * 33 + 16))
        << "the value arc lights up through the strip";
    // The button shows its lower (on) half.
    for (CCoord y = 0; y < 17; y += 3)
        for (CCoord x = 0; x < 26; x += 5)
            ASSERT_EQ(at(548 + x, 43 + y), stripPixel(onSwitch, x, 17 + y));
    // The display: its background where there is no text, dark text pixels in the middle.
    EXPECT_EQ(at(87, 52), stripPixel(displayBack, 0, 0));
    int ink = 0;
    for (CCoord y = 52; y < 60; ++y)
        for (CCoord x = 87; x < 116; ++x) {
            const CColor c = at(x, y);
            ink += c.red + c.green + c.blue < 200;
        }
    EXPECT_GT(ink, 12) << "\"22050\" is drawn";
    EXPECT_EQ(at(86, 56), stripPixel(background, 86, 56)) << "text stays inside the display";
    // The meter: lit LEDs on the left half, dark on the right.
    EXPECT_EQ(at(460, 78), stripPixel(meterLit, 2, 2));
    EXPECT_EQ(at(560, 78), stripPixel(meterDark, 102, 2));
}

} // namespace
