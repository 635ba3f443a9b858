// A text field the user cannot edit: it shows what the editor sets and
// ignores every press.
#pragma once

#include "CTextEdit.h"

class CReadOnlyTextEdit : public CTextEdit {
public:
    using CTextEdit::CTextEdit;

    void mouse(CDrawContext* context, CPoint& where) override;
};
