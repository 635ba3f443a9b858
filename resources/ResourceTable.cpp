// The resource table of the panel's bitmaps, keyed by id, registered with the
// toolkit when the binary starts.
#include "BitmapResources.h"

#include <cstddef>

#define DUALFILTER_BITMAPS(X)                                                                                         \
    X(128) X(129) X(130) X(131) X(132) X(133) X(134) X(135) X(136) X(137) X(138) X(139) X(140) X(141) X(142) X(143)  \
    X(144) X(145) X(146) X(147) X(148) X(149) X(150) X(151) X(152) X(153) X(154)

#define DECLARE_BITMAP(id)                                                                                            \
    extern const unsigned char kBitmap##id[];                                                                         \
    extern const size_t kBitmap##id##Size;
DUALFILTER_BITMAPS(DECLARE_BITMAP)

namespace {

#define TABLE_ENTRY(id) {id, {kBitmap##id, kBitmap##id##Size}},
const BitmapResource kTable[] = {DUALFILTER_BITMAPS(TABLE_ENTRY)};

const bool registered = (registerBitmapResources(kTable), true);

} // namespace
