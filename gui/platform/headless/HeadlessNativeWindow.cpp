// For binaries without a windowing system: the host's window is ignored and
// the frame draws off screen.
#include "HeadlessWindow.h"

std::unique_ptr<PlatformWindow> createNativeWindow(void*, int32_t width, int32_t height, PlatformEventSink& sink)
{
    return std::make_unique<HeadlessWindow>(width, height, sink);
}
