/*
 * The empty mouse override keeps presses from reaching CTextEdit's own handling.
 */
#include "CReadOnlyTextEdit.h"

void CReadOnlyTextEdit::mouse(CDrawContext*, CPoint&) {}
