// The panel: every control in creation order, with its kind, tag, the
// parameter it shows or changes, its place and its bitmaps. Defaults, ranges,
// choices and display curves come from the parameter records.
#pragma once

#include "DualFilterEngine.h"
#include "ParameterIndex.h"

#include <cstdint>
#include <iterator>

// The kind decides how the other fields of a PanelControl are read: a meter uses bitmap2 and its
// meter id, a pop-up switch all three bitmaps, a click area none.
enum class PanelControlKind : uint8_t {
    meter,
    informationSpot,
    clickArea,
    presetGrid,
    filterTypeDisplay,
    onOffButton,
    popupSwitch,
    freeEnvelope,
    knob,
    gridSwitch,
    valueDisplay,
};

// Tags of controls that are no parameters. Hosts never see them.
enum PanelTag : int32_t {
    // Meters and value displays share this tag, so it cannot be used to find one control. Being
    // negative, it is also turned away by AEffGUIEditor::gestureTarget.
    kNoTag = -1,
    // The filter type displays have tags of their own, so the parameter each one shows must be
    // read from the parameter field and not from the tag.
    kFilterTypeTag1 = 46,
    kFilterTypeTag2 = 47,
    kInfoTag = 400,
    kCentreLfoAmountTag1 = 401,
    kCentreEnvFollowAmtTag1 = 402,
    kCentreLfoAmountTag2 = 403,
    kCentreEnvFollowAmtTag2 = 404,
    kLoadTag = 405,
    kSaveTag = 406,
    kFreeEnvelopeTag = 2000,
};

// Same number as kNoTag but for the other field: the load and save spots have a tag and no
// parameter, value displays a parameter and no tag.
constexpr int32_t kNoParameter = -1;

// Edges, not a position and a size: {84, 20, 117, 52} is 33 wide and 32 high. The order starts
// with left, unlike the VST ERect, which starts with top.
struct PanelRect {
    int16_t left, top, right, bottom;
};

// The table and the helper functions below fill these fields by position, so moving or inserting a
// field means changing those initialisers too.
struct PanelControl {
    PanelControlKind kind;
    // Equal to parameter for knobs, buttons, switches and the preset grid, so beginEdit and
    // endEdit can hand it to the host as a parameter index.
    int32_t tag;
    int32_t parameter; // shown or changed; for a centre spot the amount it centres
    // Controls of the second set lie 126 pixels below their counterparts: kCutoff starts at 20 and
    // kCutoff2 at 146. Move both when changing a column.
    PanelRect rect;
    // The main bitmap (strip, background, lit meter), then per kind: the dark
    // meter; the pop-up strip and picture; the preset menu strip and picture.
    int16_t bitmap;
    int16_t bitmap2;
    int16_t bitmap3;
    // Other kinds hold a value-initialised id that may equal a real meter's, so test kind first.
    MeterId meter; // meters only
};

namespace panel_layout {

using K = PanelControlKind;

constexpr PanelControl meter(PanelRect rect, int16_t lit, int16_t dark, MeterId id)
{
    return {K::meter, kNoTag, kNoParameter, rect, lit, dark, 0, id};
}
constexpr PanelControl spot(int32_t tag, int32_t centres, PanelRect rect)
{
    // No bitmap is given, so the entry marks an area only. In the upper row the centre spots end
    // at 19, just above their knobs, which start at 20.
    return {K::clickArea, tag, centres, rect, 0, 0, 0, {}};
}
constexpr PanelControl button(int32_t parameter, PanelRect rect, int16_t bitmap)
{
    return {K::onOffButton, parameter, parameter, rect, bitmap, 0, 0, {}};
}
// The amount knobs, which also have a centre spot, use strip 142 and the other knobs 129.
constexpr PanelControl knob(int32_t parameter, PanelRect rect, int16_t strip)
{
    return {K::knob, parameter, parameter, rect, strip, 0, 0, {}};
}
// A display touches the bottom edge of its knob: kCutoff's knob ends at 52, where its display
// starts. The two speed displays pass 137 in place of the default background.
constexpr PanelControl display(int32_t parameter, PanelRect rect, int16_t background = 130)
{
    return {K::valueDisplay, kNoTag, parameter, rect, background, 0, 0, {}};
}
constexpr PanelControl filterType(int32_t tag, int32_t parameter, PanelRect rect)
{
    return {K::filterTypeDisplay, tag, parameter, rect, 131, 0, 0, {}};
}
constexpr PanelControl lfoShape(int32_t parameter, PanelRect rect)
{
    return {K::popupSwitch, parameter, parameter, rect, 146, 150, 151, {}};
}
constexpr PanelControl syncGrid(int32_t parameter, PanelRect rect)
{
    return {K::gridSwitch, parameter, parameter, rect, 133, 0, 0, {}};
}

// clang-format off
inline constexpr PanelControl kPanelControls[] = {
    meter({458, 76, 567, 81}, 143, 144, MeterId::input),
    meter({458, 85, 567, 90}, 143, 144, MeterId::output),
    meter({465, 102, 574, 107}, 139, 140, MeterId::unit1),
    meter({465, 113, 574, 118}, 139, 140, MeterId::unit2),
    {K::informationSpot, kInfoTag, kNoParameter, {396, 69, 419, 82}, 138, 0, 0, {}},
    spot(kCentreLfoAmountTag1,    kLfoAmount,     {190, 7, 225, 19}),
    spot(kCentreEnvFollowAmtTag1, kEnvFollowAmt,  {369, 7, 404, 19}),
    spot(kCentreLfoAmountTag2,    kLfoAmount2,    {190, 133, 225, 145}),
    spot(kCentreEnvFollowAmtTag2, kEnvFollow2Amt, {369, 133, 404, 145}),
    spot(kLoadTag, kNoParameter, {18, 201, 43, 214}),
    spot(kSaveTag, kNoParameter, {18, 217, 43, 230}),
    {K::presetGrid, kPresetSelect, kPresetSelect, {51, 193, 581, 255}, 149, 153, 152, {}},
    filterType(kFilterTypeTag1, kFilterType, {541, 25, 582, 41}),
    button(kRouting,        {319, 83, 409, 118}, 134),
    button(kLink,           {51, 7, 78, 26},     136),
    button(kEnvFollowType,  {344, 10, 365, 23},  141),
    lfoShape(kLfoShape,     {165, 10, 186, 23}),
    button(kFreeEnvOn,      {291, 113, 311, 123}, 147),
    {K::freeEnvelope, kFreeEnvelopeTag, kNoParameter, {205, 65, 319, 115}, 135, 0, 0, {}},
    button(kFxOn,           {548, 43, 574, 60},  132),
    knob(kCutoff,        {84, 20, 117, 52},  129),
    knob(kReso,          {124, 20, 157, 52}, 129),
    knob(kSpeed,         {302, 20, 335, 52}, 129),
    knob(kEnvFollowAmt,  {371, 20, 404, 52}, 142),
    knob(kEnvFollowAtt,  {411, 20, 444, 52}, 129),
    knob(kEnvFollowRel,  {451, 20, 484, 52}, 129),
    knob(kGain,          {498, 20, 531, 52}, 129),
    knob(kLfoAmount,     {192, 20, 225, 52}, 142),
    syncGrid(kSyncType,  {232, 10, 295, 55}),
    filterType(kFilterTypeTag2, kFilterType2, {541, 151, 582, 167}),
    button(kFxOn2,       {548, 169, 574, 186}, 132),
    knob(kCutoff2,       {84, 146, 117, 178},  129),
    knob(kReso2,         {124, 146, 157, 178}, 129),
    knob(kSpeed2,        {302, 146, 335, 178}, 129),
    button(kEnvFollow2Type,     {344, 136, 365, 149}, 141),
    button(kEnvFollow2TrackSrc, {344, 152, 365, 165}, 145),
    knob(kEnvFollow2Amt, {371, 146, 404, 178}, 142),
    knob(kEnvFollow2Att, {411, 146, 444, 178}, 129),
    knob(kEnvFollow2Rel, {451, 146, 484, 178}, 129),
    lfoShape(kLfoShape2, {165, 136, 186, 149}),
    knob(kGain2,         {498, 146, 531, 178}, 129),
    knob(kLfoAmount2,    {192, 146, 225, 178}, 142),
    syncGrid(kSyncType2, {232, 136, 295, 181}),
    display(kCutoff2,       {87, 178, 116, 186}),
    display(kReso2,         {127, 178, 156, 186}),
    display(kLfoAmount2,    {195, 178, 224, 186}),
    display(kSpeed2,        {305, 178, 334, 186}, 137),
    display(kEnvFollow2Amt, {375, 178, 404, 186}),
    display(kEnvFollow2Att, {415, 178, 444, 186}),
    display(kEnvFollow2Rel, {455, 178, 484, 186}),
    display(kGain2,         {500, 178, 529, 186}),
    knob(kDrive,         {84, 83, 117, 116},  129),
    knob(kShape,         {124, 83, 157, 116}, 129),
    knob(kVol,           {164, 83, 197, 116}, 129),
    display(kCutoff,        {87, 52, 116, 60}),
    display(kReso,          {127, 52, 156, 60}),
    display(kLfoAmount,     {195, 52, 224, 60}),
    display(kSpeed,         {305, 52, 334, 60}, 137),
    display(kEnvFollowAmt,  {375, 52, 404, 60}),
    display(kEnvFollowAtt,  {415, 52, 444, 60}),
    display(kEnvFollowRel,  {455, 52, 484, 60}),
    display(kGain,          {500, 52, 529, 60}),
};
// clang-format on

} // namespace panel_layout

using panel_layout::kPanelControls;

// Taken from the table, so a new entry is counted without a second edit.
constexpr int kNumPanelControls = static_cast<int>(std::size(kPanelControls));
