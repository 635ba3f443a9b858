/*
 * Connects the host's editor calls to a CFrame. Idle calls drive everything: they run a pending
 * update, let the frame redraw and free frames whose deletion had to wait. Mouse loops reach the
 * same path through doIdleStuff, which is why close can arrive while a frame is still tracking.
 */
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
    // No idle call will follow, so waiting frames go now, tracking or not.
    deleteClosedFrames(true);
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
    deleteClosedFrames();
    AEffEditor::open(window);
    return true;
}

void AEffGUIEditor::close()
{
    // Deleting the frame here would destroy views whose mouse code is still on the call stack, so
    // it is parked in closedFrames.
    if (frame && frame->isInsideMouseLoop()) {
        frame->leaveWindow();
        closedFrames.push_back(frame);
    } else
        delete frame;
    frame = nullptr;
    AEffEditor::close();
}

void AEffGUIEditor::deleteClosedFrames(bool evenIfTracking)
{
    std::erase_if(closedFrames, [&](CFrame* closed) {
        if (closed->isInsideMouseLoop() && !evenIfTracking)
            return false;
        delete closed;
        return true;
    });
}

void AEffGUIEditor::idle()
{
    // The exchange clears the flag before update runs, so a request made during the update is kept
    // for the next idle.
    if (updateFlag.exchange(false, std::memory_order_relaxed))
        update();
    if (frame)
        frame->idle();
    deleteClosedFrames();
}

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

AudioEffectX* AEffGUIEditor::gestureTarget(int32_t tag) const
{
    // Hosts index their own parameter arrays with the tag.
    auto* effectX = dynamic_cast<AudioEffectX*>(effect);
    // Null for an effect that is no AudioEffectX and for tags outside 0 to numParams - 1.
    return effectX && tag >= 0 && tag < effectX->getAeffect()->numParams ? effectX : nullptr;
}

void AEffGUIEditor::beginEdit(int32_t tag)
{
    if (AudioEffectX* effectX = gestureTarget(tag))
        effectX->beginEdit(tag);
}

void AEffGUIEditor::endEdit(int32_t tag)
{
    if (AudioEffectX* effectX = gestureTarget(tag))
        effectX->endEdit(tag);
}
