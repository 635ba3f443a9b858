/*
 * Shows a stored text in place of a converted value, copying it out whole before each use.
 */
#include "CTextEdit.h"

// The buffers passed to load hold kStringSize bytes, so the two sizes must agree.
static_assert(CParamDisplay::kStringSize == AtomicText::kCapacity);

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* initial,
                     CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style), text(initial)
{
    setListener(listener);
    setTag(tag);
}

void CTextEdit::setText(const char* newText)
{
    text.store(newText);
    setDirty(true);
}

void CTextEdit::getText(char* out) const
{
    if (out)
        text.load(out);
}

void CTextEdit::draw(CDrawContext* context)
{
    char shown[kStringSize];
    text.load(shown);
    drawBackgroundAndText(context, shown);
}
