// The editor both sides of the Windows picture comparison show: program 0
// with a few parameters moved before and while the editor is open, so the
// picture covers more than the defaults. No audio runs, so the meters rest
// at zero and nothing in the picture depends on timing.
#pragma once

#include "AEffect.h"

#include <functional>

// Puts the effect in that state and opens its editor in `parentWindow` (null:
// headless), idling it with `betweenIdles` run after each idle. False if the
// editor did not open.
bool openCapturedEditor(AEffect& effect, void* parentWindow, const std::function<void()>& betweenIdles);
