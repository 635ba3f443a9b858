// The pictures of the controls: knob strips, switches, readouts, meters,
// icons and pop-up menus.
#include "Art.h"
#include "Theme.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSweep = 135.0; // the knob turns from -135 to +135 degrees

// A vertical light-to-dark shade, as if lit from above.
Canvas::Shade verticalShade(double top, double bottom, Rgb light, Rgb dark)
{
    // Captures by value because the returned function outlives this call. Beyond `top` and
    // `bottom` the end colours simply continue. The two must differ, as their difference is the
    // divisor.
    return [=](double, double y) { return light.mix(dark, std::clamp((y - top) / (bottom - top), 0.0, 1.0)); };
}

void drawKnob(Canvas& c, double top, double value, bool centred)
{
    const double cx = 16.5, cy = top + 16.0;
    c.arc(cx, cy, 13.5, -kSweep, kSweep, 2.6, theme::groove);
    // 0 gives -135 degrees, 0.25 gives -67.5, 0.5 points straight up and 1 gives +135.
    const double angle = -kSweep + value * 2.0 * kSweep;
    if (centred) {
        // At the middle the arc is left out, since its round ends would still paint a dot; the
        // white mark below shows there instead.
        if (std::abs(angle) > 0.5)
            c.arc(cx, cy, 13.5, 0.0, angle, 2.6, theme::accent);
        c.fillCircle(cx, cy - 13.5, 1.1, theme::white);
    } else if (value > 0.0) {
        // Skipped at 0 for the same reason: an arc of no length would still show as a dot.
        c.arc(cx, cy, 13.5, -kSweep, angle, 2.6, theme::accent);
    }
    c.fillCircle(cx, cy + 0.8, 10.6, theme::groove, 0.8); // drop shadow
    c.fillCircle(cx, cy, 10.2, verticalShade(cy - 10, cy + 10, Rgb{92, 97, 106}, Rgb{44, 47, 53}));
    c.fillCircle(cx, cy, 8.4, verticalShade(cy - 8, cy + 8, Rgb{66, 70, 78}, Rgb{56, 60, 67}));
    const double a = angle * kPi / 180.0;
    // Angle 0 is up and y grows downwards, so x takes the sine and y the negated cosine. The
    // pointer runs from 3 to 8.6 pixels off the centre.
    c.line(cx + 3.0 * std::sin(a), cy - 3.0 * std::cos(a), cx + 8.6 * std::sin(a), cy - 8.6 * std::cos(a), 2.0,
           theme::white);
}

// The pale readout face behind black text.
void lcdFace(Canvas& c, const CRect& r, Rgb face)
{
    c.fillRect(r, face);
    // The half pixel puts the line on the centres of the top row, so that one row darkens instead
    // of two being half covered.
    c.line(r.left, r.top + 0.5, r.right, r.top + 0.5, 1.0, face.scaled(0.86));
}

// One push button with a lamp in its middle. The lamp's size follows the shorter side: a 24 by 15
// button gets a radius of 15 * 0.22 = 3.3.
void ledButton(Canvas& c, const CRect& r, bool on, Rgb lamp)
{
    c.fillRoundRect(r, 3.0, verticalShade(r.top, r.bottom, Rgb{70, 74, 82}, Rgb{40, 43, 48}));
    c.strokeRoundRect(r, 3.0, 1.0, theme::groove);
    const double cx = (r.left + r.right) * 0.5, cy = (r.top + r.bottom) * 0.5;
    const double radius = std::min(r.width(), r.height()) * 0.22;
    if (on) {
        // The faint halo goes first so that the lamp and its small highlight stay crisp on top.
        c.fillCircle(cx, cy, radius * 2.2, lamp, 0.25);
        c.fillCircle(cx, cy, radius, lamp);
        c.fillCircle(cx - radius * 0.3, cy - radius * 0.3, radius * 0.4, theme::white, 0.7);
    } else {
        c.fillCircle(cx, cy, radius, lamp.scaled(0.3));
    }
}

} // namespace

PixelBuffer makeKnobStrip(bool centred)
{
    // The frames are stacked downwards, 33 * 59 = 1947 rows in all. An odd frame count gives the
    // centred knob an exact middle: frame 29 is 29 / 58 = 0.5.
    constexpr int32_t kFrames = 59, kSize = 33;
    Canvas c(kSize, kSize * kFrames, theme::panel);
    for (int32_t f = 0; f < kFrames; ++f)
        drawKnob(c, f * kSize, double(f) / (kFrames - 1), centred);
    // The picture is returned as a copy, so it does not depend on the local canvas.
    return c.pixels();
}

PixelBuffer makeDisplayBackground(bool time)
{
    Canvas c(38, 14, theme::panel);
    lcdFace(c, {0, 0, 38, 14}, time ? theme::lcdTime : theme::lcd);
    return c.pixels();
}

PixelBuffer makeFilterTypeBackground()
{
    Canvas c(41, 16, theme::panel);
    // The edge colour fills the whole picture; the face inset by one pixel leaves it showing as a
    // border.
    c.fillRect({0, 0, 41, 16}, theme::lcdEdge);
    lcdFace(c, {1, 1, 40, 15}, theme::lcd);
    return c.pixels();
}

PixelBuffer makeOnSwitch()
{
    Canvas c(26, 34, theme::panel);
    // Off above on, in two frames of 17 rows, so both buttons must sit at the same offset within
    // their frame.
    ledButton(c, {1, 1, 25, 16}, false, theme::accent);
    ledButton(c, {1, 18, 25, 33}, true, theme::accent);
    return c.pixels();
}

PixelBuffer makeSmallSwitch()
{
    // The free-envelope area overlaps the switch's top two rows, so the face starts below them.
    Canvas c(20, 20, theme::panel);
    // The two faces lie 10 rows apart, one frame height, and are 8 rows tall.
    ledButton(c, {1, 2, 19, 10}, false, theme::accent);
    ledButton(c, {1, 12, 19, 20}, true, theme::accent);
    return c.pixels();
}

// Stacks 15 frames of 63 by 45 pixels. Each shows the full grid, with the cell of the frame's own
// number highlighted, so the order of `labels` is also the order of the frames.
PixelBuffer makeSyncGrid()
{
    static const char* const labels[15] = {"OFF", "16",  "8",   "4",    "2",    "1",     "1/2", "1/2t",
                                           "1/4", "1/4t", "1/8", "1/8t", "1/16", "1/16t", "1/32"};
    constexpr int32_t kCellW = 21, kCellH = 9, kRows = 5;
    Canvas c(63, 45 * 15, theme::panel);
    for (int32_t frame = 0; frame < 15; ++frame)
        for (int32_t cell = 0; cell < 15; ++cell) {
            // Cells run down the columns first: cell 7 is in column 1, row 2, at x = 21 and y = 18
            // within its frame.
            const CCoord x = (cell / kRows) * kCellW, y = frame * 45 + (cell % kRows) * kCellH;
            const CRect r(x, y, x + kCellW, y + kCellH);
            const bool selected = cell == frame;
            // A column has five rows, an odd number, so the parity flips between columns as well
            // as between rows and the shading forms a checkerboard.
            c.fillRect(r, selected ? theme::accent : (cell % 2 ? theme::panelLight : Rgb{42, 45, 51}));
            // The last pixel column of the cell becomes a separator, drawn after the fill that
            // would otherwise cover it.
            c.fillRect({r.right - 1, r.top, r.right, r.bottom}, theme::groove);
            c.text(labels[cell], r, selected ? Rgb{20, 20, 20} : theme::label, kNormalFontVerySmall, kCenterText, 8);
        }
    return c.pixels();
}

// Two frames of 35 rows show the signal path, serial above parallel. Wires are drawn before the
// blocks, so a wire can run straight through and the filled block hides the part beneath it.
PixelBuffer makeRouting()
{
    Canvas c(90, 70, theme::panel);
    for (int frame = 0; frame < 2; ++frame) {
        const double top = frame * 35;
        c.fillRoundRect({1, CCoord(top) + 1, 89, CCoord(top) + 34}, 4.0, theme::panelLight);
        c.strokeRoundRect({1, CCoord(top) + 1, 89, CCoord(top) + 34}, 4.0, 1.0, theme::groove);
        auto block = [&](double x, double y, const char* name) {
            const CRect r{CCoord(x), CCoord(y), CCoord(x) + 17, CCoord(y) + 11};
            c.fillRoundRect(r, 2.0, theme::accent);
            c.text(name, r, Rgb{20, 20, 20}, kNormalFontVerySmall, kCenterText, 8, kBoldFace);
        };
        const Rgb wire = theme::label;
        // The input's dot at the left and the output's arrow head at the right.
        const auto ends = [&](double y) {
            c.fillCircle(5, y, 2.0, wire);
            c.line(80, y - 3, 85, y, 1.4, wire);
            c.line(80, y + 3, 85, y, 1.4, wire);
        };
        if (frame == 0) { // serial: in -> F1 -> F2 -> out
            // The blocks span top + 12 to top + 23, so 17.5 is their middle.
            const double y = top + 17.5;
            c.line(5, y, 85, y, 1.4, wire);
            block(22, top + 12, "F1");
            block(52, top + 12, "F2");
            ends(y);
            c.text("SERIAL", {0, CCoord(top) + 24, 90, CCoord(top) + 33}, theme::dimLabel, kNormalFontVerySmall,
                   kCenterText, 8);
        } else { // parallel: in splits to F1 and F2, which join at out
            // The branches run through the block middles, 2 + 5.5 and 16 + 5.5, and the input and
            // output lie halfway between at 14.5.
            const double y = top + 14.5, upper = top + 7.5, lower = top + 21.5;
            c.line(5, y, 20, y, 1.4, wire);
            c.line(20, upper, 20, lower, 1.4, wire);
            c.line(20, upper, 70, upper, 1.4, wire);
            c.line(20, lower, 70, lower, 1.4, wire);
            c.line(70, upper, 70, lower, 1.4, wire);
            c.line(70, y, 85, y, 1.4, wire);
            block(36, top + 2, "F1");
            block(36, top + 16, "F2");
            ends(y);
            c.text("PARALLEL", {0, CCoord(top) + 25, 90, CCoord(top) + 34}, theme::dimLabel, kNormalFontVerySmall,
                   kCenterText, 8);
        }
    }
    return c.pixels();
}

PixelBuffer makeFreeEnvelopeBackground()
{
    Canvas c(114, 50, theme::panel);
    // The plot area, 94 by 30 pixels; the grid, frame and captions are placed around these bounds.
    const CRect inner(10, 10, 104, 40);
    c.fillRect(inner, Rgb{24, 26, 30});
    // Vertical grid lines fall at 22, 34 and so on to 94, the horizontal ones below at 17, 25 and
    // 33, so none lies on the frame.
    for (CCoord x = inner.left + 12; x < inner.right; x += 12)
        c.fillRect({x, inner.top, x + 1, inner.bottom}, Rgb{38, 41, 47});
    for (CCoord y = inner.top + 7; y < inner.bottom; y += 8)
        c.fillRect({inner.left, y, inner.right, y + 1}, Rgb{38, 41, 47});
    c.strokeRoundRect({9, 9, 105, 41}, 1.0, 1.0, theme::edge);
    c.text("freq", {10, 41, 104, 50}, theme::dimLabel, kNormalFontVerySmall, kCenterText, 8);
    // A shaft and two short strokes form an arrow to the right of the word, along the horizontal
    // axis.
    c.line(70, 45.5, 84, 45.5, 1.0, theme::dimLabel);
    c.line(81, 43.5, 84, 45.5, 1.0, theme::dimLabel);
    c.line(81, 47.5, 84, 45.5, 1.0, theme::dimLabel);
    const char* letters[] = {"v", "o", "l"};
    // The letters are stacked 8 rows apart to read downwards beside the vertical axis.
    for (int i = 0; i < 3; ++i)
        c.text(letters[i], {0, CCoord(13 + 8 * i), 10, CCoord(21 + 8 * i)}, theme::dimLabel, kNormalFontVerySmall,
               kCenterText, 8);
    c.text("FREE ENVELOPE", {10, 0, 104, 10}, theme::dimLabel, kNormalFontVerySmall, kCenterText, 8);
    return c.pixels();
}

PixelBuffer makeLinkSwitch()
{
    Canvas c(27, 38, theme::panel);
    for (int frame = 0; frame < 2; ++frame) {
        const bool on = frame == 1;
        // Frames are 19 rows high, off first, with a 17-row button one row down in each.
        const CRect r(1, 1 + 19 * frame, 26, 18 + 19 * frame);
        c.fillRoundRect(r, 3.0, verticalShade(r.top, r.bottom, Rgb{70, 74, 82}, Rgb{40, 43, 48}));
        c.strokeRoundRect(r, 3.0, 1.0, theme::groove);
        const Rgb ink = on ? theme::accent : theme::dimLabel;
        // Off, the links span 3 to 13 and 14 to 24, leaving a pixel between them; on, they span 5
        // to 15 and 12 to 22 and overlap.
        const double cy = r.top + 8.5, gap = on ? 0.0 : 2.0;
        // Two chain links, apart when off.
        c.fillRoundRect({CCoord(5 - gap), CCoord(cy - 3), CCoord(15 - gap), CCoord(cy + 4)}, 3.0, ink);
        // Painting the inside in a button-like grey turns the solid shape into a ring.
        c.fillRoundRect({CCoord(7 - gap), CCoord(cy - 1), CCoord(13 - gap), CCoord(cy + 2)}, 1.0, Rgb{55, 58, 65});
        c.fillRoundRect({CCoord(12 + gap), CCoord(cy - 3), CCoord(22 + gap), CCoord(cy + 4)}, 3.0, ink);
        c.fillRoundRect({CCoord(14 + gap), CCoord(cy - 1), CCoord(20 + gap), CCoord(cy + 2)}, 1.0, Rgb{55, 58, 65});
        // Drawn last, because the right link's fills would otherwise cut through the bar that
        // joins the two.
        if (on)
            c.fillRect({11, CCoord(cy), 16, CCoord(cy + 1)}, ink);
    }
    return c.pixels();
}

PixelBuffer makeMeter(bool lit, bool io)
{
    constexpr int32_t kLeds = 11, kWidth = 109;
    Canvas c(kWidth, 5, theme::groove);
    for (int32_t i = 0; i < kLeds; ++i) {
        // LED i covers the columns the meter lights for i + 1 LEDs.
        const CCoord left = CCoord(i * kWidth / kLeds), right = CCoord((i + 1) * kWidth / kLeds) - 1;
        // LEDs 0 to 7 take the base colour, 8 and 9 are yellow and 10 is red.
        const Rgb base = i >= 10 ? theme::ledRed : i >= 8 ? theme::ledYellow : io ? theme::ledCyan : theme::ledGreen;
        c.fillRect({left, 0, right, 5}, lit ? base : base.scaled(0.22));
        if (lit)
            c.fillRect({left, 1, right, 2}, base.mix(theme::white, 0.45));
    }
    return c.pixels();
}

PixelBuffer makeTextSwitch(const char* off, const char* on)
{
    Canvas c(21, 26, theme::panel);
    for (int frame = 0; frame < 2; ++frame) {
        const CRect r(0, 13 * frame, 21, 13 * frame + 13);
        CRect face = r;
        // Takes a row off the top and bottom, which leaves two rows of panel between the frames'
        // faces.
        face.inset(0, 1);
        c.fillRoundRect(face, 2.5, frame ? theme::accentDark.mix(theme::panelLight, 0.4) : theme::panelLight);
        c.strokeRoundRect(face, 2.5, 1.0, theme::groove);
        c.text(frame ? on : off, face, frame ? theme::accent : theme::label, kNormalFontVerySmall, kCenterText, 8,
               kBoldFace);
    }
    return c.pixels();
}

namespace {

// Waveform icon k (triangle, square, sine, sawtooth) inside r.
void shapeIcon(Canvas& c, const CRect& r, int32_t k, Rgb ink)
{
    // y grows downwards, so mid - amp is the crest. In a 21 by 11 face the wave starts at 2.5, is
    // 16 wide and swings 3.3 either way.
    const double l = r.left + 2.5, w = r.width() - 5.0, mid = (r.top + r.bottom) * 0.5, amp = r.height() * 0.3;
    std::vector<std::pair<double, double>> p;
    switch (k) {
    case 0:
        p = {{l, mid}, {l + w * 0.25, mid - amp}, {l + w * 0.75, mid + amp}, {l + w, mid}};
        break;
    case 1:
        // Begins and ends on a vertical edge, so one full period shows both of its steps.
        p = {{l, mid + amp}, {l, mid - amp}, {l + w * 0.5, mid - amp}, {l + w * 0.5, mid + amp}, {l + w, mid + amp},
             {l + w, mid - amp}};
        break;
    case 2:
        for (int i = 0; i <= 24; ++i)
            p.push_back({l + w * i / 24.0, mid - amp * std::sin(2.0 * kPi * i / 24.0)});
        break;
    default:
        // Two rising ramps with a sudden drop after each; any k other than 0 to 2 ends up here.
        p = {{l, mid + amp}, {l + w * 0.5, mid - amp}, {l + w * 0.5, mid + amp}, {l + w, mid - amp}, {l + w, mid + amp}};
        break;
    }
    c.polyline(p, 1.3, ink);
}

} // namespace

PixelBuffer makeLfoShapes()
{
    Canvas c(21, 52, theme::panel);
    for (int32_t k = 0; k < 4; ++k) {
        // Each frame is 13 rows with an 11-row face; the frame number picks the waveform.
        CRect face(0, 13 * k + 1, 21, 13 * k + 12);
        c.fillRoundRect(face, 2.5, theme::panelLight);
        c.strokeRoundRect(face, 2.5, 1.0, theme::groove);
        shapeIcon(c, face, k, theme::accent);
    }
    return c.pixels();
}

PixelBuffer makePresetLed()
{
    Canvas c(5, 10, theme::panel);
    c.fillCircle(2.5, 2.5, 2.2, theme::accent.scaled(0.3));
    // The lit lamp may be larger without leaking into the off frame above: the nearest pixel
    // centre there is 3 away, and 0.5 - (3 - 2.4) is below 0.
    c.fillCircle(2.5, 7.5, 2.4, theme::accent);
    c.fillCircle(2.0, 7.0, 0.8, theme::white, 0.6);
    return c.pixels();
}

namespace {

// The arrow of a slot's menu button, in the 12 x 14 cell at (x, y).
void menuArrow(Canvas& c, CCoord x, CCoord y, bool pressed)
{
    const CRect r(x, y + 1, x + 11, y + 13);
    c.fillRoundRect(r, 2.0, pressed ? theme::accent : Rgb{84, 89, 98});
    // The pressed arrow sits half a pixel lower.
    const double cx = x + 5.5, cy = y + (pressed ? 7.5 : 7.0);
    c.paint(r, [&](double px, double py) {
        // A small downward triangle.
        const double dy = py - (cy - 2.0);
        // The largest of the three edge distances is negative only inside every edge, which makes
        // the triangle: 3 pixels either side of the middle at its top, narrowing to a point 4 rows
        // down.
        return std::max({std::abs(px - cx) - (3.0 - dy * 0.75), -dy, dy - 4.0});
    }, pressed ? Rgb{20, 20, 20} : theme::white);
}

} // namespace

PixelBuffer makePresetField()
{
    Canvas c(114, 28, theme::panel);
    for (int frame = 0; frame < 2; ++frame) {
        const CRect r(0, 14 * frame, 114, 14 * frame + 14);
        const Rgb face = frame ? theme::accent : Rgb{168, 173, 180};
        c.fillRoundRect({0, r.top, 114, r.bottom}, 2.5, face);
        // The highlight stops at column 101, just short of the arrow's cell at 102 to 114.
        c.fillRect({1, r.top + 1, 101, r.top + 2}, face.mix(theme::white, 0.35));
        menuArrow(c, 102, r.top, false);
    }
    return c.pixels();
}

PixelBuffer makePresetButton()
{
    // Uses the grey of the preset field's first frame and the same arrow cell, so the button
    // matches the arrow drawn there.
    Canvas c(12, 28, Rgb{168, 173, 180});
    menuArrow(c, 0, 0, false);
    c.fillRect({0, 14, 12, 28}, Rgb{168, 173, 180});
    menuArrow(c, 0, 14, true);
    return c.pixels();
}

PixelBuffer makePopup(const char* const* entries, int32_t count, int32_t width, int32_t highlighted, bool shapeIcons)
{
    constexpr int32_t kHeight = 52;
    Canvas c(width, kHeight, Rgb{30, 32, 36});
    c.strokeRoundRect({0, 0, width, kHeight}, 0.0, 1.0, theme::edge);
    // Whole rows only: four entries get 13 rows each, while three get 17 and leave the last row of
    // the picture as background.
    const int32_t row = kHeight / count;
    for (int32_t k = 0; k < count; ++k) {
        const CRect r(1, k * row, width - 1, (k + 1) * row);
        const bool lit = k == highlighted;
        if (lit)
            c.fillRect(r, theme::accent);
        const Rgb ink = lit ? Rgb{20, 20, 20} : theme::white;
        CRect textRect = r;
        if (shapeIcons) {
            // The icon is chosen by row number, so entries shown with icons must follow the order
            // triangle, square, sine, sawtooth.
            shapeIcon(c, {r.left + 2, r.top, r.left + 20, r.bottom}, k, lit ? Rgb{20, 20, 20} : theme::accent);
            textRect.left += 22;
        } else {
            textRect.left += 5;
        }
        c.text(entries[k], textRect, ink, kNormalFontVerySmall, kLeftText, 0, lit ? kBoldFace : kNormalFace);
    }
    return c.pixels();
}
