/*
 * The host is queried before anything is allocated, and a half-built effect is deleted here
 * because its constructor reports failure through a flag.
 */
#include "CreateEffect.h"

#include "DualFilter.h"

#include <new>

AEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) DualFilter(audioMaster);
    if (!effect)
        return nullptr;
    if (effect->failed()) {
        delete effect;
        return nullptr;
    }
    return effect->getAeffect();
}
