// The filter-type menus with a real mouse and keyboard: a click on a type
// display opens its menu and nothing more; the menu stays until an entry is
// clicked, Escape is pressed or the user clicks outside; pressing, dragging
// onto an entry and releasing chooses at once.
#include <gtest/gtest.h>

#include "X11EditorFixture.h"

#include <ostream>

namespace {

struct MenuCase {
    const char* name;
    int control; // panel number of the type display
    int32_t parameter;
    unsigned int button;
};

void PrintTo(const MenuCase& c, std::ostream* out)
{
    *out << c.name;
}

const MenuCase kMenuCases[] = {
    {"Unit1LeftButton", 13, kFilterType, 1},
    {"Unit2RightButton", 30, kFilterType2, 3},
};

constexpr int kTypes = 15;

class X11FilterTypeMenuTest : public X11EditorFixture<::testing::TestWithParam<MenuCase>> {};

TEST_P(X11FilterTypeMenuTest, AClickOpensTheMenuUntilAChoiceEscapeOrAClickOutside)
{
    const MenuCase& c = GetParam();
    const PanelRect displayRect = kPanelControls[c.control - 1].rect;
    const Point display = centreOf(displayRect);
    plugin->setParameter(c.parameter, 0.0f);
    openEditor();
    const std::vector<uint32_t> before = settledScreen();
    plugin->clearAutomation();

    // A click opens it and it stays; Escape closes it.
    std::vector<uint32_t> withMenu;
    ASSERT_TRUE(play(then(then(clickAt(display, c.button), settle()),
                          {runHere([&] { withMenu = screenshot(); }), typeKey(XK_Escape)})));
    EXPECT_TRUE(plugin->automation().empty()) << "the click chose nothing";
    EXPECT_EQ(plugin->getParameter(c.parameter), 0.0f);
    const PanelRect menu = differingArea(before, withMenu);
    ASSERT_GE(menu.bottom - menu.top, kTypes * kMenuRowHeight) << "the menu was open after the click";
    EXPECT_EQ(settledScreen(), before) << "Escape closed it and the panel is whole again";

    // A click outside it closes it without a choice.
    const Point outside{menu.left > 20 ? 5 : width - 5, height / 2};
    ASSERT_TRUE(play(then(then(clickAt(display, c.button), settle()), clickAt(outside))));
    EXPECT_TRUE(plugin->automation().empty());
    EXPECT_EQ(settledScreen(), before);

    // A click on an entry of the open menu chooses it.
    ASSERT_TRUE(play(then(then(clickAt(display, c.button), settle()), clickAt(menuEntryCentre(menu, 5)))));
    EXPECT_EQ(plugin->getParameter(c.parameter), 5.0f);
    ASSERT_EQ(plugin->automation().size(), 1u);
    EXPECT_EQ(plugin->automation()[0].index, c.parameter);

    // Pressed, dragged off the display onto an entry and released: chosen at once.
    const Point target = menuEntryCentre(menu, 9);
    ASSERT_FALSE(contains(displayRect, target.x, target.y));
    ASSERT_TRUE(play({moveTo(display), pressButton(c.button), stay(), stay(), moveTo(target), stay(),
                      releaseButton(c.button), stay()}));
    EXPECT_EQ(plugin->getParameter(c.parameter), 9.0f);
    EXPECT_EQ(automatedParameters(), std::vector<int32_t>{c.parameter});
    plugin->dispatch(effEditClose);
}

INSTANTIATE_TEST_SUITE_P(Units, X11FilterTypeMenuTest, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
