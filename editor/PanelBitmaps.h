// The panel's bitmaps, by resource id: the background and the drawing's
// picture held for the editor's life (its size is the editor's), the rest
// loaded at each open unless still held.
#pragma once

#include <array>
#include <cstdint>

class CBitmap;

class PanelBitmaps {
public:
    static constexpr int32_t kBackground = 128;

    // Throws std::bad_alloc, holding nothing, if the first two cannot be made.
    PanelBitmaps();
    ~PanelBitmaps();
    PanelBitmaps(const PanelBitmaps&) = delete;
    PanelBitmaps& operator=(const PanelBitmaps&) = delete;

    // Null for an id outside the panel's or one not loaded.
    CBitmap* operator[](int32_t id) const;
    // Throws std::bad_alloc if one cannot be made.
    void loadForOpen();
    void releaseAtClose();

private:
    static constexpr int32_t kFirst = 128;
    static constexpr int32_t kLast = 154;

    void load(int32_t id);
    void release(int32_t id);

    std::array<CBitmap*, kLast - kFirst + 1> held{};
};
