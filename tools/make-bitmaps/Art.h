// One function per bitmap of the panel; each returns the finished picture.
#pragma once

#include "PixelBuffer.h"

PixelBuffer makeBackground();                 // 128
// With `centred` the value arc grows from the middle of the sweep, otherwise from its left end.
PixelBuffer makeKnobStrip(bool centred);      // 129, 142
PixelBuffer makeDisplayBackground(bool time); // 130, 137
PixelBuffer makeFilterTypeBackground();       // 131
PixelBuffer makeOnSwitch();                   // 132
PixelBuffer makeSyncGrid();                   // 133
PixelBuffer makeRouting();                    // 134
PixelBuffer makeFreeEnvelopeBackground();     // 135
PixelBuffer makeLinkSwitch();                 // 136
PixelBuffer makeInformation();                // 138
// `lit` picks full colour over a dim shade; `io` makes the lower eight LEDs cyan instead of green.
PixelBuffer makeMeter(bool lit, bool io);     // 139, 140, 143, 144
PixelBuffer makeTextSwitch(const char* off, const char* on); // 141, 145
PixelBuffer makeLfoShapes();                  // 146
PixelBuffer makeSmallSwitch();                // 147
PixelBuffer makePresetLed();                  // 148
PixelBuffer makePresetField();                // 149
// `count` must be at least 1, since the height is divided by it, and `entries` must hold that many
// strings. A `highlighted` outside 0 to count - 1 marks no row.
PixelBuffer makePopup(const char* const* entries, int32_t count, int32_t width, int32_t highlighted,
                      bool shapeIcons);       // 150 to 153
PixelBuffer makePresetButton();               // 154
