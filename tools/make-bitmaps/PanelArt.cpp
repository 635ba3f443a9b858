// The panel background, with every label over its control, and the
// information picture.
#include "Art.h"
#include "Theme.h"

namespace {

// The brighter of the two caption styles, for main controls; smallLabel is its dimmer, smaller
// counterpart for secondary ones. Both centre the text in the rectangle unless told otherwise.
void label(Canvas& c, const char* text, const CRect& r, int32_t align = kCenterText)
{
    c.text(text, r, theme::label, kNormalFontSmaller, align);
}

void smallLabel(Canvas& c, const char* text, const CRect& r, int32_t align = kCenterText)
{
    c.text(text, r, theme::dimLabel, kNormalFontVerySmall, align);
}

void title(Canvas& c, const char* text, const CRect& r)
{
    c.text(text, r, theme::accent, kSystemFont, kLeftText);
}

// A horizontal divider between bands: a dark groove over a light edge.
void divider(Canvas& c, CCoord y)
{
    // Takes two rows, y and y + 1, across the full width. Whatever lies below must start at y + 2
    // or it paints over the light edge.
    c.fillRect({0, y, 610, y + 1}, theme::groove);
    c.fillRect({0, y + 1, 610, y + 2}, theme::edge.mix(theme::panel, 0.5));
}

void verticalDivider(Canvas& c, CCoord x, CCoord top, CCoord bottom)
{
    c.fillRect({x, top, x + 1, bottom}, theme::groove);
    c.fillRect({x + 1, top, x + 2, bottom}, theme::edge.mix(theme::panel, 0.6));
}

// A recessed slot around a meter or readout.
void slot(Canvas& c, const CRect& r)
{
    // Works on a copy because the caller's rectangle is const. The negative inset grows it by one
    // pixel on each side, so callers pass the exact area of the control and the rim shows around
    // it.
    CRect outer = r;
    outer.inset(-1, -1);
    c.fillRect(outer, theme::groove);
}

// One filter unit's row; dy is 0 for unit 1 and 126 for unit 2.
void filterRow(Canvas& c, CCoord dy, const char* name)
{
    title(c, name, {6, 36 + dy, 82, 50 + dy});
    // Left and right edges of each knob's caption; top and bottom are the same for the whole row.
    // Most are 33 wide, the width of the knob picture, while LFO and Env are 35.
    const struct {
        const char* text;
        CCoord left, right;
    } knobs[] = {{"Cutoff", 84, 117}, {"Reso", 124, 157}, {"LFO", 190, 225}, {"Speed", 302, 335},
                 {"Env", 369, 404},   {"Att", 411, 444},  {"Rel", 451, 484}, {"Gain", 498, 531}};
    for (const auto& k : knobs)
        label(c, k.text, {k.left, 7 + dy, k.right, 19 + dy});
    // The LFO and Env labels are also the spots that centre their amounts: mark them.
    for (CCoord x : {190, 369})
        c.fillRect({x + 8, 18 + dy, x + 27, 19 + dy}, theme::accentDark);
    smallLabel(c, "Wave", {160, 25 + dy, 190, 34 + dy});
    // Unit 1's caption spans y 0 to 10 and unit 2's 127 to 136: only the top edge moves by the
    // extra pixel, so the bottom still meets the sync slot.
    smallLabel(c, "Sync", {232, 0 + dy + (dy ? 1 : 0), 295, 10 + dy});
    smallLabel(c, "Type", {541, 13 + dy, 582, 24 + dy});
    smallLabel(c, "On", {533, 45 + dy, 547, 58 + dy});
    // Readout positions are given for unit 1 and shifted by dy: the first, at y 52 to 60, lands at
    // 178 to 186 for unit 2.
    for (CRect display : {CRect(87, 52, 116, 60), CRect(127, 52, 156, 60), CRect(195, 52, 224, 60),
                          CRect(305, 52, 334, 60), CRect(375, 52, 404, 60), CRect(415, 52, 444, 60),
                          CRect(455, 52, 484, 60), CRect(500, 52, 529, 60)})
        slot(c, display.offset(0, dy));
    // This opening is 41 by 16, the size of the filter-type bitmap, so the two must change
    // together.
    slot(c, CRect(541, 25 + dy, 582, 41 + dy));
    slot(c, CRect(232, 10 + dy, 295, 55 + dy));
    const CCoord top = 6 + dy, bottom = 59 + dy;
    verticalDivider(c, 160, top + 14, bottom);
    verticalDivider(c, 338, top, bottom);
    verticalDivider(c, 491, top, bottom);
}

} // namespace

// Paints from back to front, since later drawing covers earlier: flat colour, texture, dividers,
// then the slots and captions of each band. From top to bottom the bands are filter 1, saturator,
// filter 2 and presets.
PixelBuffer makeBackground()
{
    Canvas c(610, 260, theme::panel);
    // Faint brushed texture outside the controls: alternate rows a shade apart
    // in the title column only, so control pictures sit on the flat colour.
    for (CCoord y = 0; y < 260; y += 2)
        c.fillRect({0, y, 50, y + 1}, theme::panel.mix(theme::panelLight, 0.25));
    // Each divider fills two rows, so the one at 124 ends just above y 126, where the row of
    // filter 2 begins.
    divider(c, 62);
    divider(c, 124);
    divider(c, 188);

    filterRow(c, 0, "Filter 1");
    filterRow(c, 126, "Filter 2");
    smallLabel(c, "Link", {51, 27, 78, 36});

    // Saturator band.
    title(c, "Saturator", {6, 92, 82, 106});
    label(c, "Drive", {84, 69, 117, 81});
    label(c, "Shape", {124, 69, 157, 81});
    label(c, "Vol", {164, 69, 197, 81});
    // 114 by 50, the size of the free-envelope bitmap; the rim adds one pixel outside that.
    slot(c, {205, 65, 319, 115});
    smallLabel(c, "Free Env", {205, 115, 289, 124}, kRightText);
    label(c, "Routing", {319, 69, 395, 81});
    // The information spot.
    c.fillCircle(407.5, 75.5, 5.5, theme::label);
    // Drawn after the disc and in the panel colour, so the letter looks cut out of it.
    c.text("i", {402, 69, 414, 82}, theme::panel, kSystemFont, kCenterText, 11);
    smallLabel(c, "Level", {458, 64, 567, 74});
    // Four openings of 109 by 5, the size of the meter bitmaps, in the order In, Out, F1, F2. The
    // captions below are right-aligned to end 3 pixels left of their meter: at 455 for meters
    // starting at 458, and at 462 for those at 465.
    for (CRect meter : {CRect(458, 76, 567, 81), CRect(458, 85, 567, 90), CRect(465, 102, 574, 107),
                        CRect(465, 113, 574, 118)})
        slot(c, meter);
    smallLabel(c, "In", {430, 74, 455, 83}, kRightText);
    smallLabel(c, "Out", {430, 83, 455, 92}, kRightText);
    smallLabel(c, "F1", {437, 100, 462, 109}, kRightText);
    smallLabel(c, "F2", {437, 111, 462, 120}, kRightText);
    verticalDivider(c, 200, 68, 121);
    verticalDivider(c, 424, 68, 121);

    // Presets band.
    for (const auto& [text, r] : {std::pair("Load", CRect(18, 201, 43, 214)), std::pair("Save", CRect(18, 217, 43, 230))}) {
        // The fill goes first so that the outline stays whole on top of it.
        c.fillRoundRect(r, 2.0, theme::panelLight);
        c.strokeRoundRect(r, 2.0, 1.0, theme::edge);
        c.text(text, r, theme::label, kNormalFontVerySmall);
    }
    title(c, "Presets", {4, 233, 50, 246});
    c.text("DualFilter", {4, 246, 50, 257}, theme::dimLabel, kNormalFontVerySmall, kLeftText, 0, kBoldFace);
    return c.pixels();
}

// Drawn at 610 by 260, the same size as the background, on its own darker colour with an accent
// frame.
PixelBuffer makeInformation()
{
    Canvas c(610, 260, Rgb{24, 26, 30});
    c.strokeRoundRect({6, 6, 604, 254}, 6.0, 1.5, theme::accent);
    c.text("DualFilter", {0, 22, 610, 46}, theme::accent, kNormalFontVeryBig, kCenterText, 26, kBoldFace);
    c.text("Stereo dual filter with LFOs, envelope followers, free envelope and saturation", {0, 50, 610, 66},
           theme::label, kNormalFont);
    const char* const lines[] = {
        "Two filter units of 15 algorithms each, in series or in parallel (the Routing picture switches them).",
        "Turn a knob by dragging up or down; hold Shift for fine steps; Ctrl + click returns it to its default.",
        "Click the LFO or Env label above an amount knob to centre that amount.",
        "Click a filter type to choose among the algorithms; click an LFO wave to choose its shape,",
        "or right-click it to step through the shapes. Sync grids lock an LFO to the host tempo.",
        "Free Env: paint the curves with the left (unit 1) and right (unit 2) button; they set each",
        "unit's level over its cutoff range.",
        "Presets: click a name to select it; its arrow button copies, pastes, loads or saves it.",
        "Load reads a program (.fxp) into the current slot, or a whole bank (.fxb); Save writes the",
        "current program as a .fxp file.",
    };
    // Each line is 16 high but steps by 15. Ten lines starting at 76 put the last at 211 to 227,
    // just clear of the closing hint at 232; an eleventh would run into it.
    CCoord y = 76;
    for (const char* line : lines) {
        c.text(line, {40, y, 570, y + 16}, theme::white, kNormalFont, kLeftText);
        y += 15;
    }
    c.text("Click anywhere to close", {0, 232, 610, 248}, theme::dimLabel, kNormalFontSmall);
    return c.pixels();
}
