// Shows a value as text over a background: the background bitmap if there is
// one, otherwise the back colour framed in the frame colour. The text comes
// from the string conversion, called with the value at every draw.
#pragma once

#include "CControl.h"
#include "CFont.h"

class CParamDisplay : public CControl {
public:
    using StringConvert = void (*)(float value, char* string);
    // Room the string conversion may fill, terminator included.
    static constexpr size_t kStringSize = 256;

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

    void draw(CDrawContext* context) override;

    void setStringConvert(StringConvert convert) { stringConvert = convert; }
    StringConvert getStringConvert() const { return stringConvert; }
    void setFont(int32_t id) { fontId = id; }
    int32_t getFont() const { return fontId; }
    void setTxtFace(int32_t face) { fontFace = face; }
    void setFontColor(const CColor& color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color) { backColor = color; }
    CColor getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setHoriAlign(int32_t align) { horiAlign = align; }
    void setStyle(int32_t newStyle) { style = newStyle; }
    int32_t getStyle() const { return style; }

protected:
    // The background and then the text, as every display-like control draws.
    void drawBackgroundAndText(CDrawContext* context, const char* text);

    int32_t style;

private:
    StringConvert stringConvert = nullptr;
    int32_t fontId = kSystemFont;
    int32_t fontFace = -1; // -1: the font table's face
    int32_t horiAlign = kCenterText;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
};
