// Bits of the mouse button state that CDrawContext::getMouseButtons reports.
#pragma once

#include <cstdint>

enum CButton : int32_t {
    kLButton = 1,
    kMButton = 2,
    kRButton = 4,
    kShift = 8,
    kControl = 16,
    kAlt = 32,
};
