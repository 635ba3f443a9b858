/*
 * Builds the effect and then its editor, and hands the host the AEffect only when both succeeded.
 */
#include "CreateEffect.h"

#include "DualFilter.h"
#include "DualFilterEditor.h"

#include <new>

bool attachEditor(DualFilter& effect)
{
    try {
        auto* editor = new DualFilterEditor(&effect, effect); // becomes the kit's editor
        effect.setPanelPicture(editor);
        return true;
    } catch (const std::bad_alloc&) {
        // The editor base registers itself during construction, so a later throw would leave the
        // effect pointing at a destroyed editor.
        effect.setEditor(nullptr);
        return false;
    }
}

AEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    // Asked with a null effect because none exists yet.
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) DualFilter(audioMaster);
    if (!effect)
        return nullptr;
    if (effect->failed() || !attachEditor(*effect)) {
        delete effect;
        return nullptr;
    }
    return effect->getAeffect();
}
