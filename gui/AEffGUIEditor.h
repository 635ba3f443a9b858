// The editor base of the toolkit: ties the effect's editor opcodes to a frame.
// It registers itself as the effect's editor, holds the host's window, the
// editor rectangle and the frame, and runs the idle work: deferred updates,
// redrawing dirty views, and idling inside mouse tracking loops.
#pragma once

#include "AEffEditor.h"
#include "CFrame.h"

class AudioEffectX;

#include <atomic>
#include <vector>

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* systemWindow) override;
    // Deletes the frame, if any, with all its views; closed from inside a
    // view's mouse tracking (a host may close in its idle callback), the frame
    // leaves the window at once and goes when the tracking has ended.
    void close() override;
    // Runs update if postUpdate asked for it, then lets the frame redraw.
    void idle() override;
    // May be called from any thread.
    void postUpdate() override { updateFlag.store(true, std::memory_order_relaxed); }

    // Repaints the frame; a null rectangle means all of it.
    virtual void draw(ERect* rect);
    // Idle work inside mouse tracking loops: lets the host idle, then runs
    // the editor's idle so the panel follows the mouse.
    virtual void doIdleStuff();

    CFrame* getFrame() const { return frame; }
    // Gesture start and end to the host, for tags that are parameter indices
    // of the effect; other controls' tags stay here.
    virtual void beginEdit(int32_t tag);
    virtual void endEdit(int32_t tag);

protected:
    ERect rect{};
    CFrame* frame = nullptr;

private:
    AudioEffectX* gestureTarget(int32_t tag) const;
    // Deletes the frames closed during tracking that has ended since.
    void deleteClosedFrames(bool evenIfTracking = false);

    std::atomic<bool> updateFlag{false};
    std::vector<CFrame*> closedFrames;
};
