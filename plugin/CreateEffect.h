// Makes the effect for a host: null when the host gives no version or the
// effect cannot be built, with nothing left allocated.
#pragma once

#include "AEffect.h"

AEffect* createEffectInstance(audioMasterCallback audioMaster);
