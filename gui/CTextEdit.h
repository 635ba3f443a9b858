// A display of a text rather than a value. setText may come from another
// thread than the drawing one; the text drawn is always a whole one.
#pragma once

#include "AtomicText.h"
#include "CParamDisplay.h"

class CTextEdit : public CParamDisplay {
public:
    CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);

    void draw(CDrawContext* context) override;

    // Marks the control dirty; longer texts than kStringSize - 1 bytes are cut.
    void setText(const char* text);
    // Copies the text into out (kStringSize bytes).
    void getText(char* out) const;

private:
    AtomicText text;
};
