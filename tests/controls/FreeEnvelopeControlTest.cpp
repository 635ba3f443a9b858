// The free envelope's drawing area: default curves, the painting loop driven
// by a scripted mouse, the column colours and the self-inverse marker, read
// back from the frame buffer.
#include "ControlsTestSupport.h"

#include "CFreeEnvelopeControl.h"
#include "PixelOps.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using CurvePoint = StandInEditor::CurvePoint;
constexpr int32_t kLength = kCurveLength;
constexpr CRect kArea{205, 65, 319, 115}; // the panel's place, 114 x 50
constexpr CRect kInner{215, 75, 309, 105};
constexpr CColor kDarkYellow{100, 100, 0}, kRed{200, 0, 0}, kGreen{0, 200, 0};

struct MouseState {
    int32_t buttons;
    CPoint where;
};

// The panel's tag 2000 names no parameter, so hosts never see its gestures;
// the fixture's control carries a parameter tag to show them.
constexpr int32_t kGestureTag = 3;

// The panel's control, with its background, drawn once.
struct EnvelopeFixture {
    PanelFixture fx;
    CFreeEnvelopeControl* control;

    explicit EnvelopeFixture(bool enabled = true, const CRect& area = kArea)
    {
        auto* background = new CBitmap(135);
        control = fx.add(new CFreeEnvelopeControl(area, fx.editor, kGestureTag, background));
        background->forget();
        control->setEnabled(enabled);
        fx.editor->idle();
    }
    // A press at the first state, the moves, and a release where the last one ended.
    void drag(const std::vector<MouseState>& states)
    {
        for (const MouseState& s : states)
            fx.mouse().scriptMouse(s.buttons, s.where);
        fx.mouse().scriptMouse(0, states.back().where);
        fx.editor->idle();
    }
    void loadFlat(int32_t height1, int32_t height2)
    {
        std::array<int32_t, kLength> c1, c2;
        c1.fill(height1);
        c2.fill(height2);
        control->loadCurves(c1.data(), c2.data());
        fx.editor->idle();
    }
    uint32_t at(CCoord x, CCoord y) const { return fx.frame().getFrameBuffer().at(x, y); }
    // The marker line lies over the column at x: each pixel is the pen's
    // self-inverse mix with its neighbour's, which shows the same curves.
    bool markerAt(CCoord x) const
    {
        for (CCoord y = kInner.top; y < kInner.bottom; ++y)
            if (at(x, y) != notXorPixel(at(x - 1, y), kRed.toPixel()))
                return false;
        return true;
    }
    bool plainAt(CCoord x) const
    {
        for (CCoord y = kInner.top; y < kInner.bottom; ++y)
            if (at(x, y) != at(x - 1, y))
                return false;
        return true;
    }
    bool showsOnlyBackground() const
    {
        const PixelBuffer& picture = control->getBackground()->getPixels();
        for (CCoord y = kArea.top; y < kArea.bottom; ++y)
            for (CCoord x = kArea.left; x < kArea.right; ++x)
                if (at(x, y) != picture.at(x - kArea.left, y - kArea.top))
                    return false;
        return true;
    }
};

int32_t defaultCurve1(int32_t entry)
{
    return int32_t(entry * 0.2597402597402597 + 10.0);
}

// The points a run of entries stores, in order.
std::vector<CurvePoint> run(int32_t curve, int32_t from, int32_t to, int32_t value)
{
    std::vector<CurvePoint> points;
    for (int32_t e = from;; e += from <= to ? 1 : -1) {
        points.push_back({curve, e, value});
        if (e == to)
            return points;
    }
}

std::vector<CurvePoint> operator+(std::vector<CurvePoint> a, const std::vector<CurvePoint>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FreeEnvelopeControl, StartsWithTheDefaultRampAndTheSampledMarkerColumn)
{
    PanelFixture fx;
    fx.editor->sampledColumn = 33;
    fx.editor->drawnMarkerColumn = -1;
    auto* control = fx.add(new CFreeEnvelopeControl(kArea, fx.editor, 2000, nullptr));
    EXPECT_EQ(fx.editor->markerColumn(), 33);
    EXPECT_FALSE(control->isEnabled());

    const struct {
        int32_t entry, curve1;
    } ramp[] = {{0, 10}, {77, 29}, {154, 49}, {199, 61}};
    for (const auto& r : ramp) {
        EXPECT_EQ(control->curveValue(0, r.entry), r.curve1) << r.entry;
        EXPECT_EQ(control->curveValue(1, r.entry), 50 - r.curve1) << r.entry;
    }
    for (const auto& [curve, entry] : {std::pair{0, -1}, {0, kLength}, {2, 5}, {-1, 5}})
        EXPECT_EQ(control->curveValue(curve, entry), 0) << curve << " " << entry;
}

TEST(FreeEnvelopeControl, DisabledShowsOnlyItsBackgroundAndIgnoresPresses)
{
    EnvelopeFixture env(false);
    EXPECT_TRUE(env.showsOnlyBackground());

    env.drag({{kLButton, {220, 100}}, {kLButton, {260, 80}}});
    env.drag({{kRButton, {260, 80}}, {kRButton, {220, 100}}});
    EXPECT_TRUE(env.fx.editor->curvePoints.empty());
    EXPECT_TRUE(env.fx.gestures().empty());
    EXPECT_EQ(env.control->curveValue(0, 20), defaultCurve1(20));
    EXPECT_TRUE(env.showsOnlyBackground());

    env.control->setEnabled(true);
    env.fx.editor->idle();
    EXPECT_FALSE(env.showsOnlyBackground());
    env.control->setEnabled(false);
    env.fx.editor->idle();
    EXPECT_TRUE(env.showsOnlyBackground());
}

TEST(FreeEnvelopeControl, PaintingStoresTheRunsOfEachPass)
{
    // The control spans x 205 to 319 (entries 0 to 114); y 100 stores 15.
    // The editor sampled curve 1 at column 50.
    const int32_t L = kLButton, R = kRButton;
    const struct {
        const char* name;
        std::vector<MouseState> states;
        std::vector<CurvePoint> points;
    } cases[] = {
        {"press without sideways move", {{L, {255, 100}}, {L, {255, 80}}, {L, {255, 60}}}, {}},
        {"rightward x to x + 5: six entries, marker redrawn", {{L, {253, 100}}, {L, {258, 100}}},
         run(0, 48, 53, 15)},
        {"leftward x to x - 5: five entries", {{L, {258, 100}}, {L, {253, 100}}}, run(0, 52, 48, 15)},
        {"one height per pass: flat steps", {{L, {225, 100}}, {L, {228, 90}}, {L, {226, 70}}},
         run(0, 20, 23, 25) + run(0, 22, 21, 45)},
        {"above the control stores height + 1", {{L, {225, 100}}, {L, {227, 10}}}, run(0, 20, 22, 51)},
        {"below the control stores 0", {{L, {225, 100}}, {L, {227, 200}}}, run(0, 20, 22, 0)},
        {"out past the right edge, back in leftward",
         {{L, {310, 100}}, {L, {330, 100}}, {L, {315, 100}}, {L, {313, 100}}},
         run(0, 105, 114, 15) + run(0, 109, 108, 15)},
        {"out past the left edge, back in rightward",
         {{L, {215, 100}}, {L, {190, 100}}, {L, {210, 100}}, {L, {212, 100}}},
         run(0, 9, 0, 15) + run(0, 5, 7, 15)},
        {"Shift + left paints curve 1", {{L | kShift, {225, 100}}, {L | kShift, {226, 100}}}, run(0, 20, 21, 15)},
        {"right paints curve 2", {{R, {225, 100}}, {R, {226, 100}}}, run(1, 20, 21, 15)},
        {"middle paints curve 2", {{kMButton, {225, 100}}, {kMButton, {226, 100}}}, run(1, 20, 21, 15)},
        {"Ctrl + right paints curve 2", {{R | kControl, {226, 100}}, {R | kControl, {225, 100}}}, run(1, 20, 20, 15)},
        {"changing the buttons ends the drag",
         {{L, {225, 100}}, {L, {227, 100}}, {L | kShift, {230, 100}}, {L, {233, 100}}}, run(0, 20, 22, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvelopeFixture env;
        env.drag(c.states);
        EXPECT_EQ(env.fx.editor->curvePoints, c.points);
        EXPECT_EQ(env.fx.gestures(),
                  (std::vector<HostCall>{{audioMasterBeginEdit, kGestureTag}, {audioMasterEndEdit, kGestureTag}}));

        std::array<std::array<int32_t, kLength>, 2> expected;
        for (int32_t e = 0; e < kLength; ++e)
            expected[0][size_t(e)] = defaultCurve1(e), expected[1][size_t(e)] = 50 - defaultCurve1(e);
        for (const CurvePoint& p : c.points)
            expected[size_t(p.curve)][size_t(p.entry)] = p.value;
        for (int32_t curve = 0; curve < 2; ++curve)
            for (int32_t e = 0; e < kLength; ++e)
                ASSERT_EQ(env.control->curveValue(curve, e), expected[size_t(curve)][size_t(e)]) << curve << " " << e;
    }
}

TEST(FreeEnvelopeControl, ColumnsShowBothCurvesWithTheBandBetweenThem)
{
    // Pixels of the inner area from the bottom up: dark yellow to the lower
    // curve, the band to the upper one, black above. Stored values may be
    // anything a program holds.
    const struct {
        int32_t a, b;
        CColor band;
    } cases[] = {{20, 30, kGreen},      {30, 20, kRed},          {25, 25, kGreen},
                 {-11, 40, kGreen},     {51, 0, kRed},           {11, 41, kGreen},
                 {INT_MAX, INT_MIN, kRed}, {INT_MIN, INT_MAX, kGreen}, {-5, -7, kRed}};
    EnvelopeFixture env;
    env.fx.editor->sampledColumn = 0; // keep the marker out of the inner area
    std::array<int32_t, kLength> c1{}, c2{};
    for (size_t i = 0; i < std::size(cases); ++i) {
        c1[20 + 2 * i] = cases[i].a;
        c2[20 + 2 * i] = cases[i].b;
    }
    env.control->loadCurves(c1.data(), c2.data());
    env.fx.editor->idle();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const CCoord x = kArea.left + 20 + CCoord(2 * i);
        const int64_t lower = std::min(c.a, c.b), upper = std::max(c.a, c.b);
        for (CCoord y = kInner.top; y < kInner.bottom; ++y) {
            const int64_t height = kArea.bottom - y; // pixel y shows heights above this
            const CColor want = height < lower ? kDarkYellow : height < upper ? c.band : kBlackCColor;
            ASSERT_EQ(CColor::fromPixel(env.at(x, y)), want) << c.a << " " << c.b << " y " << y;
        }
    }
    // Outside the inner area the background is untouched.
    const PixelBuffer& picture = env.control->getBackground()->getPixels();
    for (CCoord y = kArea.top; y < kArea.bottom; ++y)
        for (CCoord x = kArea.left; x < kArea.right; ++x) {
            if (kInner.pointInside({x, y}))
                continue;
            ASSERT_EQ(env.at(x, y), picture.at(x - kArea.left, y - kArea.top)) << x << " " << y;
        }
}

TEST(FreeEnvelopeControl, MarkerFollowsTheSampledColumnAndSurvivesPainting)
{
    EnvelopeFixture env;
    env.loadFlat(20, 30);
    const CCoord at50 = kArea.left + 50, at60 = kArea.left + 60, at70 = kArea.left + 70;
    EXPECT_TRUE(env.markerAt(at50));
    EXPECT_EQ(env.fx.editor->markerColumn(), 50);

    // A clean control only moves its marker: the old line goes, the new one shows.
    env.fx.editor->sampledColumn = 60;
    env.control->moveMarker();
    env.fx.editor->idle();
    EXPECT_TRUE(env.plainAt(at50));
    EXPECT_TRUE(env.markerAt(at60));
    EXPECT_EQ(env.fx.editor->markerColumn(), 60);

    // Painting at one height across the marker's column keeps it shown once.
    env.drag({{kLButton, {at60 - 5, 95}}, {kLButton, {at60 + 5, 95}}});
    EXPECT_EQ(env.control->curveValue(0, 60), 20);
    EXPECT_TRUE(env.markerAt(at60));
    EXPECT_TRUE(env.plainAt(at60 - 3));
    EXPECT_EQ(env.fx.editor->markerColumn(), 60);

    env.fx.editor->sampledColumn = 70;
    env.control->moveMarker();
    env.fx.editor->idle();
    EXPECT_TRUE(env.plainAt(at60));
    EXPECT_TRUE(env.markerAt(at70));
}

TEST(FreeEnvelopeControl, NewCurvesOrAPendingRedrawDrawInFull)
{
    // Moving the marker of a control that already waits for a redraw, or
    // loading curves after the move, must not turn the redraw into a marker move.
    for (const bool loadAfterMove : {false, true}) {
        SCOPED_TRACE(loadAfterMove);
        EnvelopeFixture env;
        env.loadFlat(20, 30);
        std::array<int32_t, kLength> c1, c2;
        c1.fill(30);
        c2.fill(20);
        if (!loadAfterMove)
            env.control->loadCurves(c1.data(), c2.data());
        env.fx.editor->sampledColumn = 60;
        env.control->moveMarker();
        if (loadAfterMove)
            env.control->loadCurves(c1.data(), c2.data());
        env.fx.editor->idle();
        EXPECT_EQ(CColor::fromPixel(env.at(kArea.left + 30, kArea.bottom - 25)), kRed);
        EXPECT_TRUE(env.markerAt(kArea.left + 60));
        EXPECT_TRUE(env.plainAt(kArea.left + 50));
    }
}

TEST(FreeEnvelopeControl, StaysWithinItsCurvesWhateverItsSizeAndMarker)
{
    // Wider than the curves: painting stops at the last entry, drawing shows
    // the background beyond it; marker columns off the control draw nothing.
    const CRect wide{100, 65, 400, 115};
    for (const int32_t column : {-5, 300, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(column);
        PanelFixture fx;
        fx.editor->sampledColumn = column;
        auto* background = new CBitmap(135);
        auto* control = fx.add(new CFreeEnvelopeControl(wide, fx.editor, 2000, background));
        background->forget();
        control->setEnabled(true);
        fx.editor->idle();
        EXPECT_EQ(fx.editor->markerColumn(), column);

        fx.mouse().scriptMouse(kLButton, {290, 90});
        fx.mouse().scriptMouse(kLButton, {390, 90});
        fx.mouse().scriptMouse(0, {390, 90});
        fx.editor->idle();
        EXPECT_EQ(fx.editor->curvePoints, run(0, 190, 199, 25));
        control->setDirty(true);
        fx.editor->idle();
        // Entry 199: painted 25 over curve 2's -11, so y 100 (height 15) lies in the band.
        EXPECT_EQ(CColor::fromPixel(fx.frame().getFrameBuffer().at(100 + 199, 100)), kRed);
        EXPECT_EQ(fx.frame().getFrameBuffer().at(100 + 200, 100), fx.frame().getFrameBuffer().at(100 + 201, 100));
    }
}

TEST(FreeEnvelopeControl, WorksWithoutAnEditor)
{
    PanelFixture fx;
    auto* control = fx.add(new CFreeEnvelopeControl(kArea, nullptr, 2000, nullptr));
    control->setEnabled(true);
    control->moveMarker();
    fx.editor->idle();
    fx.mouse().scriptMouse(kLButton, {225, 100});
    fx.mouse().scriptMouse(kLButton, {230, 100});
    fx.mouse().scriptMouse(0, {230, 100});
    fx.editor->idle();
    EXPECT_EQ(control->curveValue(0, 25), 15);
    EXPECT_TRUE(fx.editor->curvePoints.empty());
}

} // namespace
