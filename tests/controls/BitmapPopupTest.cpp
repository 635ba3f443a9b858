// The bitmap pop-up on its own: where its first draw puts it, what it paints
// over the panel, and the reset gesture.
#include "ControlsTestSupport.h"

#include "CBitmapPopup.h"
#include "COffscreenContext.h"

#include <gtest/gtest.h>

namespace {

// The LFO shape pop-up: 4 pictures of 85 x 52.
constexpr CCoord kWidth = 85;
constexpr CCoord kHeight = 52;

struct PopupFixture : PanelFixture {
    BitmapRef strip{150};
    BitmapRef picture{151};

    CBitmapPopup* open(const CPoint& press)
    {
        return add(new CBitmapPopup(CRect(press, kWidth, kHeight), editor, kPopupTag, 4, kWidth, strip, picture));
    }
};

TEST(BitmapPopup, FirstDrawPlacesItInsideThePanelPicture)
{
    const struct {
        CPoint press;
        int32_t background; // 0: none, the frame's size counts
        CRect placed;
    } cases[] = {
        {{100, 100}, 0, {102, 100, 187, 152}},   // beside the press point
        {{525, 208}, 0, {527, 208, 612, 260}},   // touching the edges is not crossing them
        {{526, 100}, 0, {439, 100, 524, 152}},   // right edge crossed: to the left
        {{100, 209}, 0, {102, 157, 187, 209}},   // bottom edge crossed: above
        {{600, 250}, 0, {513, 198, 598, 250}},   // both
        {{10, 20}, 149, {12, -32, 97, 20}},      // the panel picture's size, not the frame's
    };
    for (const auto& c : cases) {
        PopupFixture fx;
        if (c.background) {
            BitmapRef background(c.background);
            fx.frame().setBackground(background);
        }
        CBitmapPopup* popup = fx.open(c.press);
        fx.editor->idle();
        EXPECT_TRUE(popup->getViewSize() == c.placed) << c.press.x << "," << c.press.y;
        fx.editor->idle(); // later draws leave it where it is
        EXPECT_TRUE(popup->getViewSize() == c.placed) << c.press.x << "," << c.press.y;
    }
}

TEST(BitmapPopup, BlendsTheHighlightedPictureOverWhatItCovers)
{
    PopupFixture fx;
    fx.usePanelBackground();
    fx.frame().draw();
    BitmapRef panel(128);
    CBitmapPopup* popup = fx.open({100, 100});
    const CRect placed(102, 100, 187, 152);

    const struct {
        float value;
        int32_t frame; // -1: the picture with nothing highlighted
    } cases[] = {{-1.0f, -1},       {0.0f, 0},       {0.3333f, 0}, {1.0f / 3.0f, 1}, {0.5f, 1},
                 {2.0f / 3.0f, 2}, {0.9f, 2},       {1.0f, 3},    {2.0f, 3},         {-0.5f, 0}};
    for (const auto& c : cases) {
        popup->setValue(c.value);
        fx.editor->idle();
        const CRect local(0, 0, kWidth, kHeight);
        COffscreenContext expected(nullptr, kWidth, kHeight);
        panel->draw(&expected, local, placed.topLeft());
        if (c.frame < 0)
            fx.picture->drawAlphaBlend(&expected, local, {0, 0}, 200);
        else
            fx.strip->drawAlphaBlend(&expected, local, {c.frame * kWidth, 0}, 200);
        BitmapRef shown(expected.getPicture());
        EXPECT_TRUE(showsBitmap(fx.frame().getFrameBuffer(), *shown, placed, {0, 0})) << c.value;
    }
}

TEST(BitmapPopup, CtrlWithLeftResetsToNoEntryWithoutTracking)
{
    PopupFixture fx;
    CBitmapPopup* popup = fx.open({100, 100});
    fx.editor->idle();
    popup->setValue(0.5f);
    fx.mouse().scriptMouse(kLButton | kControl, {120, 120});
    fx.mouse().scriptMouse(kLButton | kControl, {120, 140});
    fx.mouse().scriptMouse(0, {120, 140});
    fx.editor->idle();
    EXPECT_EQ(popup->getValue(), -1.0f);
    EXPECT_TRUE(fx.gestures().empty());
}

} // namespace
