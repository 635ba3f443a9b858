// Drawing onto a block of pixels: the frame buffer or an off-screen picture.
// Lines, rectangles, text and bitmaps all honour the clip rectangle; lines use
// a one-pixel pen and leave out their end pixel, as the pen moves on to it.
#pragma once

#include "CColor.h"
#include "CFont.h"
#include "CRect.h"
#include "MouseButtons.h"
#include "PixelBuffer.h"

class CFrame;

enum CDrawMode : int32_t {
    kCopyMode = 0,
    // Each pen pixel becomes NOT (destination XOR pen colour): drawing the same
    // line twice restores what was there.
    kNotXorMode = 2,
};

class CDrawContext {
public:
    // The frame answers the mouse queries; an off-screen context may have none.
    CDrawContext(CFrame* frame, PixelBuffer* surface);
    virtual ~CDrawContext() = default;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    CFrame* getFrame() const { return frame; }
    const PixelBuffer& getSurface() const { return *surface; }

    // Mouse state for modal tracking loops: kLButton ... kAlt bits.
    int32_t getMouseButtons();
    void getMouseLocation(CPoint& where);

    void moveTo(const CPoint& point) { pen = point; }
    CPoint getPenPosition() const { return pen; }
    // Draws from the pen position up to, not including, the point, then moves there.
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& from, const CPoint& to)
    {
        moveTo(from);
        lineTo(to);
    }
    // Outline on the rectangle's outermost pixels, in the frame colour.
    void drawRect(const CRect& rect);
    // Fills the rectangle with the fill colour (copy mode) or inverts it (NOT-XOR mode).
    void fillRect(const CRect& rect);
    void drawPoint(const CPoint& point, const CColor& color);
    CColor getPoint(const CPoint& point) const;

    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFillColor(const CColor& color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFontColor(const CColor& color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    void setDrawMode(int32_t mode) { drawMode = mode == kNotXorMode ? kNotXorMode : kCopyMode; }
    CDrawMode getDrawMode() const { return drawMode; }

    void setClipRect(const CRect& rect);
    CRect getClipRect() const { return clip; }
    void resetClipRect() { clip = surface->bounds(); }

    // size 0 takes the table's size; style kBoldFace picks the bold face.
    void setFont(int32_t fontId, int32_t size = 0, int32_t style = -1);
    int32_t getFontSize() const { return fontSize; }
    bool isFontBold() const { return fontBold; }
    // One line in the font colour, centred vertically in the rectangle and cut
    // at its edges; left alignment starts 1 pixel inside. Opaque fills the
    // rectangle with the fill colour first.
    void drawString(const char* text, const CRect& rect, bool opaque = false, int32_t align = kCenterText);
    int32_t getStringWidth(const char* text);

    // Copies source pixels (from sourceOffset on) into dest, honouring the clip.
    // A keyed copy skips pixels equal to key; alpha below 255 blends.
    enum class Blit { copy, keyed, blend };
    void blit(const PixelBuffer& source, const CRect& dest, const CPoint& sourceOffset, Blit mode = Blit::copy,
              uint32_t key = 0, uint32_t alpha = 255);

    // The area drawn since the last call, for showing it on screen.
    CRect takeDamage();

private:
    void plot(CCoord x, CCoord y, uint32_t pixel);
    void touch(const CRect& area) { damage.unite(area); }

    CFrame* frame;
    PixelBuffer* surface;
    CRect clip;
    CRect damage;
    CPoint pen;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor fontColor = kBlackCColor;
    CDrawMode drawMode = kCopyMode;
    int32_t fontSize = 12;
    bool fontBold = true;
};
