// The editor's window content: owns the 32-bit frame buffer that everything
// draws into, the views in it (in drawing order) and the platform window that
// shows the buffer. Deleting the frame releases its views.
#pragma once

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CView.h"
#include "PixelBuffer.h"
#include "platform/PlatformWindow.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AEffGUIEditor;

class CFrame : public PlatformEventSink {
public:
    // systemWindow is the host's parent window; with none the frame is
    // headless and draws off screen.
    CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
    virtual ~CFrame();
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background; }

    // Takes over the caller's reference.
    bool addView(CView* view);
    // Takes the view out and repaints where it was; withForget releases the
    // frame's reference.
    bool removeView(CView* view, bool withForget = true);
    bool isChild(const CView* view) const;
    int32_t getNbViews() const { return int32_t(views.size()); }
    CView* getView(int32_t index) const;

    // Gesture start and end, reported to the host (tags need not be parameters).
    void beginEdit(int32_t tag);
    void endEdit(int32_t tag);

    AEffGUIEditor* getEditor() const { return editor; }
    const CRect& getViewSize() const { return size; }
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }

    // Host idle: handles window events (presses reach their views), redraws
    // dirty views and shows what changed. Inside a tracking loop it does the
    // same without delivering new presses.
    void idle();
    // Idle work inside a mouse tracking loop: the editor's doIdleStuff, or
    // the frame's own idle when it has no editor.
    void doIdleStuff();
    // Redraws what is pending and shows it at once, before code paints the
    // frame buffer directly.
    void updateWindow();
    // Repaints everything now.
    void draw();
    // Background and views in the area are painted again at the next redraw.
    void invalidate(const CRect& area);

    // The context on the frame buffer; whatever is drawn with it is shown at
    // the next idle or updateWindow.
    CDrawContext* getDrawContext() { return &context; }
    const PixelBuffer& getFrameBuffer() const { return buffer; }
    PlatformWindow* getPlatformWindow() const { return window.get(); }

    int32_t getMouseButtons();
    void getMouseLocation(CPoint& where);
    bool isPointerAvailable();
    bool isInsideMouseLoop() const { return mouseLoopDepth > 0; }
    // The editor closed while a view tracks the mouse: the host's window may
    // go at any moment, so from now on the frame neither shows anything nor
    // reads the mouse, whose buttons read as released and end the tracking.
    void leaveWindow() { windowLeft = true; }

    // Events from the platform window.
    void onMouseDown(const CPoint& where, int32_t buttons) override;
    void onWheel(const CPoint& where, float distance, int32_t buttons) override;
    void onExpose(const CRect& area) override;
    void onEscape() override { escapePressed = true; }
    // Whether Escape went down since the last call.
    bool takeEscape() { return std::exchange(escapePressed, false); }

private:
    void redrawPending();
    void present();
    CView* viewAt(const CPoint& where) const;
    // Hands a press or wheel event to the view under `where`, with the
    // buttons it came with; none while a mouse loop runs.
    template <class Handle>
    void dispatchTo(const CPoint& where, int32_t buttons, Handle&& handle);

    CRect size;
    AEffGUIEditor* editor;
    PixelBuffer buffer;
    CDrawContext context;
    std::unique_ptr<PlatformWindow> window;
    CBitmap* background = nullptr;
    std::vector<CView*> views;
    std::vector<CRect> invalidAreas;
    int32_t mouseLoopDepth = 0;
    bool windowLeft = false;
    bool escapePressed = false;
    // The state that came with the press being handled: button queries answer
    // with it until tracking starts (the first location query), so a quick
    // click released before it is handled still counts.
    std::optional<int32_t> pressButtons;
};
