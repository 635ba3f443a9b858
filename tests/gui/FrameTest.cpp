// The frame and the editor base: dirty tracking and redraw order, idle work,
// press delivery, gestures to the host and ownership of views.
#include "GuiTestSupport.h"

#include "CSplashScreen.h"

#include <gtest/gtest.h>

namespace {

// Differs from the black and white of the swatches, so a pixel tells whether the background or a
// view was shown last.
constexpr CColor kPaper{200, 190, 180};

// A control that paints its rectangle in one colour and counts its draws.
class Swatch : public CControl {
public:
    Swatch(const CRect& size, CColor color, CControlListener* listener = nullptr, int32_t tag = 0)
        : CControl(size, listener, tag), color(color)
    {
    }
    void draw(CDrawContext* context) override
    {
        // Counts before painting and calls the hook last, so a test can act at the moment when the
        // picture is done but the drawing pass is not.
        ++draws;
        context->setFillColor(color);
        context->fillRect(size);
        if (onDraw)
            onDraw();
    }
    void mouse(CDrawContext* context, CPoint& where) override
    {
        pressedAt = where;
        // Reads the buttons once, through the context, as an ordinary control would during a
        // press.
        pressButtons = context->getMouseButtons();
    }
    // Changing this does not mark the view dirty; the new colour shows only when something else
    // causes a draw.
    CColor color;
    int draws = 0;
    // Stays at (-1, -1) until a press arrives, a place no click in these tests uses.
    CPoint pressedAt{-1, -1};
    int32_t pressButtons = -1;
    // A plain function pointer, so a lambda assigned to it cannot capture; what it needs must be
    // static.
    void (*onDraw)() = nullptr;
};

// The size of the test editor's frame. The caller owns the one reference and must give it up after
// handing the bitmap to the frame, which holds its own.
CBitmap* paperBitmap()
{
    return new CBitmap(PixelBuffer(200, 100, kPaper));
}

struct FrameTest : ::testing::Test {
    EditorFixture fx;
    // Bound once the fixture above has opened the editor, so the order of these two members
    // matters. After the editor closes, the reference must not be used.
    CFrame& frame = *fx.frame();
    CColor shown(CCoord x, CCoord y) const
    {
        // Reads what the headless window shows, not the frame's drawing surface: a view that was
        // drawn but not presented does not count.
        return CColor::fromPixel(fx.mouse().getScreen().at(x, y));
    }
};

TEST_F(FrameTest, IdleDrawsBackgroundAndDirtyViewsAndShowsThem)
{
    CBitmap* paper = paperBitmap();
    frame.setBackground(paper);
    paper->forget();
    auto* swatch = new Swatch({10, 10, 20, 20}, kWhiteCColor);
    frame.addView(swatch);
    fx.editor->idle();
    // A newly added view is drawn at the first idle without anyone marking it dirty.
    EXPECT_EQ(swatch->draws, 1);
    EXPECT_EQ(shown(15, 15), kWhiteCColor);
    EXPECT_EQ(shown(5, 5), kPaper);
    fx.editor->idle();
    EXPECT_EQ(swatch->draws, 1) << "clean views are not drawn again";

    // A changed value marks the control dirty but does not draw it; drawing waits for the next
    // idle.
    swatch->setValue(0.5f);
    EXPECT_TRUE(swatch->isDirty());
    swatch->color = kBlackCColor;
    fx.editor->idle();
    EXPECT_EQ(swatch->draws, 2);
    EXPECT_FALSE(swatch->isDirty());
    EXPECT_EQ(shown(15, 15), kBlackCColor);

    swatch->setValue(0.5f);
    EXPECT_FALSE(swatch->isDirty()) << "the same value again changes nothing";
    swatch->setDirty(true);
    EXPECT_TRUE(swatch->isDirty());
    swatch->setDirty(false);
    EXPECT_FALSE(swatch->isDirty());
}

TEST_F(FrameTest, ValueChangedWhileDrawingKeepsTheControlDirty)
{
    // Static because the hook below cannot capture, and set anew on each run of the test.
    static Swatch* racing = nullptr;
    auto* swatch = new Swatch({0, 0, 5, 5}, kWhiteCColor);
    racing = swatch;
    swatch->onDraw = [] { racing->setValue(0.75f); }; // as if the audio thread set it meanwhile
    frame.addView(swatch);
    // Calls update directly, so the dirty flag can be examined between one drawing pass and the
    // next.
    swatch->update(frame.getDrawContext());
    // The value changed after the rectangle was painted. If update cleared the flag regardless,
    // the control would go on showing the old value.
    EXPECT_TRUE(swatch->isDirty());
    swatch->onDraw = nullptr;
    swatch->update(frame.getDrawContext());
    EXPECT_FALSE(swatch->isDirty());
}

TEST_F(FrameTest, PostUpdateRunsUpdateOnceAtTheNextIdle)
{
    fx.editor->postUpdate();
    fx.editor->postUpdate();
    // A request only leaves a mark. The two merge into one update, and the second idle finds
    // nothing left to do.
    EXPECT_EQ(fx.editor->updates, 0);
    fx.editor->idle();
    fx.editor->idle();
    EXPECT_EQ(fx.editor->updates, 1);
}

TEST_F(FrameTest, RedrawingAViewRedrawsLaterViewsOverlappingIt)
{
    auto* below = new Swatch({0, 0, 20, 20}, kWhiteCColor);
    auto* above = new Swatch({10, 10, 30, 30}, kBlackCColor);
    auto* aside = new Swatch({50, 50, 60, 60}, kBlackCColor);
    frame.addView(below);
    frame.addView(above);
    frame.addView(aside);
    fx.editor->idle();
    below->setDirty(true);
    fx.editor->idle();
    // Redrawing the lower view paints over columns and rows 10 to 19 of the upper one, so that
    // must follow in the same idle. The third view touches neither and keeps its single draw.
    EXPECT_EQ(below->draws, 2);
    EXPECT_EQ(above->draws, 2);
    EXPECT_EQ(aside->draws, 1);
    EXPECT_EQ(shown(15, 15), kBlackCColor);
    above->setDirty(true);
    fx.editor->idle();
    EXPECT_EQ(below->draws, 2) << "earlier views stay under";
}

TEST_F(FrameTest, PressesReachTheTopmostEnabledViewWithTheirButtons)
{
    auto* lower = new Swatch({0, 0, 50, 50}, kWhiteCColor);
    auto* upper = new Swatch({20, 20, 40, 40}, kWhiteCColor);
    frame.addView(lower);
    frame.addView(upper);
    // Clicks are queued and one idle works through all three, so the checks below see the last
    // press that each view received.
    fx.mouse().scriptClick({25, 25}, kRButton | kShift);
    fx.mouse().scriptClick({5, 5});
    // Must be taken from the queue without reaching a view: afterwards the lower one still holds
    // (5, 5).
    fx.mouse().scriptClick({150, 80}); // on no view
    fx.editor->idle();
    EXPECT_EQ(upper->pressedAt, CPoint(25, 25));
    EXPECT_EQ(upper->pressButtons, kRButton | kShift);
    EXPECT_EQ(lower->pressedAt, CPoint(5, 5));
    EXPECT_EQ(fx.mouse().scriptLength(), 0u);

    // Both views contain (30, 30). A disabled view lets the press through to the one below instead
    // of swallowing it.
    upper->setMouseEnabled(false);
    fx.mouse().scriptClick({30, 30});
    fx.editor->idle();
    EXPECT_EQ(lower->pressedAt, CPoint(30, 30));
}

TEST_F(FrameTest, QuickClickStillReportsItsButtonsToTheView)
{
    // The backend may only see the press after the button is up again.
    auto* swatch = new Swatch({0, 0, 50, 50}, kWhiteCColor);
    frame.addView(swatch);
    // Static because a local class cannot use the automatic variables of the function around it.
    static int32_t secondRead = -1;
    struct Reader : CView {
        Reader() : CView({0, 0, 50, 50}) {}
        void mouse(CDrawContext* context, CPoint& where) override
        {
            context->getMouseButtons();
            secondRead = context->getMouseButtons(); // a control passing the press on reads again
            // Asking for the position is what begins tracking: from here on the remembered buttons
            // of the press give way to the real state, which is 0.
            context->getMouseLocation(where);
            afterTracking = context->getMouseButtons();
        }
        int32_t afterTracking = -1;
    };
    auto* reader = new Reader;
    frame.addView(reader);
    // Delivers the press directly with no mouse scripted, so the buttons given here are the only
    // sign that anything was held.
    frame.onMouseDown({3, 4}, kLButton | kControl);
    EXPECT_EQ(secondRead, kLButton | kControl);
    EXPECT_EQ(reader->afterTracking, 0) << "once tracking starts, queries are live";
    // The remembered buttons last only as long as the delivery; outside it the frame reports the
    // live state again.
    EXPECT_EQ(frame.getMouseButtons(), 0);
    // Gives up the frame's reference, the only one, so the reader's fields have to be checked
    // before this line.
    frame.removeView(reader);
    frame.onMouseDown({3, 4}, kRButton);
    EXPECT_EQ(swatch->pressButtons, kRButton);
}

TEST_F(FrameTest, GesturesReachTheHostOnlyForParameterTags)
{
    // The effect has 16 parameters, so 15 is the last valid tag. 16 and -1 lie just outside the
    // range, and the larger tags stand for controls that are no parameters.
    constexpr int32_t last = TestEffect::kParameters - 1;
    for (int32_t tag : {3, 0, last, last + 1, -1, 2000, 4111}) {
        frame.beginEdit(tag);
        frame.endEdit(tag);
    }
    // Compares the whole list, so order counts too and the four tags without a parameter must have
    // left no entry.
    EXPECT_EQ(fx.gestures(), (std::vector<HostCall>{{audioMasterBeginEdit, 3},
                                                    {audioMasterEndEdit, 3},
                                                    {audioMasterBeginEdit, 0},
                                                    {audioMasterEndEdit, 0},
                                                    {audioMasterBeginEdit, last},
                                                    {audioMasterEndEdit, last}}));
}

TEST_F(FrameTest, DoIdleStuffLetsTheHostIdleAndRedraws)
{
    auto* swatch = new Swatch({0, 0, 5, 5}, kWhiteCColor);
    frame.addView(swatch);
    fx.editor->doIdleStuff();
    EXPECT_EQ(swatch->draws, 1);
    // A single host idle call is expected: one pass must not ask the host twice.
    EXPECT_EQ(std::count(fx.calls.begin(), fx.calls.end(), HostCall{audioMasterIdle, 0}), 1);
}

TEST_F(FrameTest, RemovingAViewRepaintsWhereItWasAndReleasesIt)
{
    CBitmap* paper = paperBitmap();
    frame.setBackground(paper);
    paper->forget();
    auto* kept = new Swatch({0, 0, 10, 10}, kWhiteCColor);
    auto* dropped = new Swatch({20, 0, 30, 10}, kWhiteCColor);
    frame.addView(kept);
    frame.addView(dropped);
    fx.editor->idle();
    EXPECT_EQ(shown(25, 5), kWhiteCColor);

    // addView took over the creator's reference, so this one makes two. Removing with false hands
    // the frame's reference back instead of dropping it, and the test then releases both.
    kept->remember();
    EXPECT_TRUE(frame.removeView(kept, false));
    EXPECT_FALSE(frame.isChild(kept));
    EXPECT_EQ(kept->getNbReference(), 2);
    EXPECT_FALSE(frame.removeView(kept));
    kept->forget();
    kept->forget();

    // Without the second argument the frame's reference is dropped. It was the only one, so the
    // pointer is not used again.
    EXPECT_TRUE(frame.removeView(dropped));
    fx.editor->idle();
    EXPECT_EQ(shown(25, 5), kPaper);
    // The view removed with false must vanish from the picture as well, although it went on
    // existing after the removal.
    EXPECT_EQ(shown(5, 5), kPaper);
    EXPECT_EQ(frame.getNbViews(), 0);
}

TEST_F(FrameTest, ClosingTheEditorReleasesViewsAndTheBackground)
{
    auto* swatch = new Swatch({0, 0, 10, 10}, kWhiteCColor);
    // An extra reference keeps the view alive past the close, so its count and frame can still be
    // read.
    swatch->remember();
    CBitmap* paper = paperBitmap();
    frame.setBackground(paper);
    // One reference is the test's and one the frame's. Closing must return exactly the frame's
    // share.
    EXPECT_EQ(paper->getNbReference(), 2);
    frame.addView(swatch);
    fx.editor->close();
    EXPECT_EQ(fx.editor->getFrame(), nullptr);
    EXPECT_EQ(swatch->getNbReference(), 1);
    EXPECT_EQ(swatch->getFrame(), nullptr);
    EXPECT_EQ(paper->getNbReference(), 1);
    swatch->forget();
    paper->forget();
    fx.editor->idle(); // closed: nothing to do, nothing breaks
}

TEST_F(FrameTest, EditorRegistersWithTheEffectAndHandsOutItsRectangle)
{
    EXPECT_EQ(fx.effect->getEditor(), fx.editor);
    EXPECT_TRUE(fx.effect->getAeffect()->flags & effFlagsHasEditor);
    // The dispatcher writes the address of the editor's own rectangle here; nothing is copied, and
    // the caller does not free it.
    ERect* r = nullptr;
    EXPECT_EQ(fx.effect->dispatcher(effEditGetRect, 0, 0, &r, 0), 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->right - r->left, 200);
    EXPECT_EQ(r->bottom - r->top, 100);
}

TEST_F(FrameTest, ExposeShowsTheFrameBufferAgain)
{
    auto* swatch = new Swatch({0, 0, 10, 10}, kWhiteCColor);
    frame.addView(swatch);
    fx.editor->idle();
    const int before = fx.mouse().getPresentCount();
    // Only partly on the frame, which is enough for one presentation. No view is dirty, so the
    // picture comes from what was drawn before.
    frame.onExpose({-10, -10, 5, 5});
    EXPECT_EQ(fx.mouse().getPresentCount(), before + 1);
    frame.onExpose({300, 300, 400, 400}); // outside: nothing to show
    EXPECT_EQ(fx.mouse().getPresentCount(), before + 1);
}

TEST_F(FrameTest, NonFiniteValuesAreStoredAsZero)
{
    Swatch swatch({0, 0, 1, 1}, kWhiteCColor);
    swatch.remember(); // on the stack: never let the count reach 0
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        // Starts from a finite value other than zero, so the 0 read afterwards can only come from
        // the call with the bad value.
        swatch.setValue(0.3f);
        swatch.setValue(bad);
        EXPECT_EQ(swatch.getValue(), 0.0f);
    }
    // Storing does not limit the value to 0..1; only values that are not finite are replaced.
    swatch.setValue(-1.0f);
    EXPECT_EQ(swatch.getValue(), -1.0f) << "finite values are stored as they come";
}

} // namespace

// A host may close the editor from its idle callback while a view tracks the
// mouse: the view's loop goes on safely on the closed frame, reads the buttons
// as released, and the frame goes once the loop has ended.
TEST(FrameClosing, ClosingInsideATrackingLoopEndsTheLoopAndFreesTheFrameAfterIt)
{
    struct Tracker : CView {
        explicit Tracker(AEffGUIEditor& editor) : CView({0, 0, 50, 50}), editor(editor) {}
        void mouse(CDrawContext* context, CPoint& where) override
        {
            // The loop runs for as long as the buttons equal this first reading, so both a release
            // and a closed frame end it.
            const int32_t pressed = context->getMouseButtons();
            while (context->getMouseButtons() == pressed) {
                context->getMouseLocation(where);
                // Closes during the second pass and then goes on to idle and draw, which needs the
                // frame and its context to outlive the close until this method returns.
                if (++passes == 2)
                    editor.close(); // as the host would, inside doIdleStuff
                frame->doIdleStuff();
                context->setFrameColor(kWhiteCColor); // the frame is still there to draw on
                context->drawPoint(where, kWhiteCColor);
            }
            // Noted while still inside the delivery, since the view's frame pointer is cleared
            // soon after.
            stillInFrame = frame != nullptr;
        }
        AEffGUIEditor& editor;
        int passes = 0;
        bool stillInFrame = false;
    };

    EditorFixture fx;
    auto* tracker = new Tracker(*fx.editor);
    // The frame drops its reference when it goes; this one keeps the counters readable afterwards.
    tracker->remember();
    fx.frame()->addView(tracker);
    // Ten entries with the button held are far more than two passes need, so a count of 2 shows
    // that the close ended the loop and not the end of the script.
    for (int i = 0; i < 10; ++i)
        fx.mouse().scriptMouse(kLButton, {10, 10 + i});
    // A release at the end lets the loop finish even if closing did not, so the test would fail
    // rather than hang.
    fx.mouse().scriptMouse(0, {10, 20});
    fx.editor->idle();

    EXPECT_EQ(tracker->passes, 2) << "the buttons read as released once the editor closed";
    EXPECT_TRUE(tracker->stillInFrame);
    EXPECT_EQ(fx.editor->getFrame(), nullptr);
    EXPECT_EQ(tracker->getFrame(), nullptr) << "the closed frame went once the tracking had ended";
    tracker->forget();
    // Opening again makes a new frame in the same editor, which the fixture then tears down as
    // usual.
    EXPECT_TRUE(fx.editor->open(nullptr));
}
