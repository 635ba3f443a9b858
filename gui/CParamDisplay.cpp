/*
 * Turns the value into text and paints it over a background. Derived controls with another source
 * of text skip the conversion and call drawBackgroundAndText directly.
 */
#include "CParamDisplay.h"

#include <cstdio>

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), style(style)
{
}

void CParamDisplay::draw(CDrawContext* context)
{
    // Starting zeroed means a conversion that writes nothing yields an empty text; the last byte
    // is set again afterwards to end one that fills the buffer.
    char text[kStringSize] = {};
    if (stringConvert)
        stringConvert(getValue(), text);
    else
        std::snprintf(text, sizeof text, "%.2f", double(getValue()));
    text[kStringSize - 1] = 0;
    drawBackgroundAndText(context, text);
}

void CParamDisplay::drawBackgroundAndText(CDrawContext* context, const char* text)
{
    if (pBackground) {
        if (transparent)
            pBackground->drawTransparent(context, size);
        else
            pBackground->draw(context, size);
    } else if (!transparent) {
        // Reached only without a bitmap; a transparent control then leaves what lies behind its
        // text untouched.
        context->setFillColor(backColor);
        context->fillRect(size);
        context->setFrameColor(frameColor);
        context->drawRect(size);
    }
    context->setFont(fontId, 0, fontFace);
    context->setFontColor(fontColor);
    context->drawString(text, size, false, horiAlign);
    setDirty(false);
}
