#include "AEffGUIEditor.h"

#include "AudioEffectX.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect)
{
    if (effect)
        effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor()
{
    delete frame;
}

bool AEffGUIEditor::getRect(ERect** rectOut)
{
    if (!rectOut)
        return false;
    *rectOut = &rect;
    return true;
}

bool AEffGUIEditor::open(void* window)
{
    AEffEditor::open(window);
    return true;
}

void AEffGUIEditor::close()
{
    delete frame;
    frame = nullptr;
    AEffEditor::close();
}

void AEffGUIEditor::idle()
{
    if (updateFlag.exchange(false, std::memory_order_relaxed))
        update();
    if (frame)
        frame->idle();
}

void AEffGUIEditor::setParameter(int32_t, float) {}

void AEffGUIEditor::draw(ERect* area)
{
    if (!frame)
        return;
    if (area)
        frame->invalidate(CRect(area->left, area->top, area->right, area->bottom));
    else
        frame->invalidate(frame->getViewSize());
    frame->updateWindow();
}

void AEffGUIEditor::doIdleStuff()
{
    if (effect)
        effect->masterIdle();
    idle();
}

void AEffGUIEditor::beginEdit(int32_t tag)
{
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect))
        effectX->beginEdit(tag);
}

void AEffGUIEditor::endEdit(int32_t tag)
{
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect))
        effectX->endEdit(tag);
}
