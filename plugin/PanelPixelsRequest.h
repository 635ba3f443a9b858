// Our own request beyond the VST 2 standard, for our test host and renderer:
// effVendorSpecific with this index and a PanelPixels record as ptr copies the
// open editor's panel into the record's pixels. Answers 1 if it did, 0 if the
// editor is not open or the record's size is not the panel's.
#pragma once

#include "AEffect.h"

#include <cstdint>

constexpr int32_t kPanelPixelsRequest = fourCharCode('D', 'F', 'p', 'x');

struct PanelPixels {
    int32_t width;     // the panel's: 610
    int32_t height;    // 260
    uint32_t* pixels;  // width × height, rows top to bottom, 0x00RRGGBB
};

// What answers the request: the open panel, which copies its pixels.
class PanelPictureSource {
public:
    virtual bool copyPanelPixels(PanelPixels& picture) = 0;

protected:
    ~PanelPictureSource() = default;
};
