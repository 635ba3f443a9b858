// The plug-in's editor panel as it draws it, through the plug-in's own
// vendor request: the editor opens without a window (the plug-in then draws
// off screen), idles as a host would, and hands over its picture.
#pragma once

#include "HostedEffect.h"

#include <cstdint>
#include <vector>

struct PanelPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // rows top to bottom, 0x00RRGGBB
};

class PanelCapture {
public:
    // Opens the editor of `effect`, which must outlive the capture.
    explicit PanelCapture(HostedEffect& effect);
    // Closes the editor.
    ~PanelCapture();
    PanelCapture(const PanelCapture&) = delete;
    PanelCapture& operator=(const PanelCapture&) = delete;

    // False if the plug-in has no editor or it would not open.
    bool isOpen() const { return open; }
    void idle();
    // The panel as drawn now; false (and `picture` untouched) if the plug-in
    // does not hand it over.
    bool take(PanelPicture& picture);

private:
    HostedEffect& effect;
    bool open = false;
    int32_t width = 0;
    int32_t height = 0;
};
