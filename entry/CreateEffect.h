// Makes the effect for a host: null when the host gives no version or the
// effect cannot be built, with nothing left allocated.
#pragma once

#include "AEffect.h"

class DualFilter;

AEffect* createEffectInstance(audioMasterCallback audioMaster);

// Gives the effect its editor, which the effect then owns; false, with the
// effect left without one, if it cannot be made.
bool attachEditor(DualFilter& effect);
