#include "DualFilterEditor.h"

#include "CBitmap.h"
#include "CVuMeter.h"
#include "ParameterTable.h"

#include <algorithm>
#include <new>

DualFilterEditor::DualFilterEditor(AudioEffect* host, PanelEffect& effect) : AEffGUIEditor(host), effect(effect)
{
    const CBitmap* background = bitmaps[PanelBitmaps::kBackground];
    rect = {0, 0, static_cast<int16_t>(background->getHeight()), static_cast<int16_t>(background->getWidth())};
}

DualFilterEditor::~DualFilterEditor()
{
    close();
}

bool DualFilterEditor::open(void* systemWindow)
{
    if (frame)
        close();
    AEffGUIEditor::open(systemWindow);
    try {
        buildPanel(systemWindow);
    } catch (const std::bad_alloc&) {
        // No panel at all rather than part of one; the host hears of it.
        close();
        return false;
    }
    showSnapshot(true);
    return true;
}

void DualFilterEditor::close()
{
    // Dialogs belong to the window that goes now.
    if (fileChooser)
        fileChooser->cancel();
    AEffGUIEditor::close();
    controls.fill(nullptr);
    controlOf.fill(nullptr);
    displayOf.fill(nullptr);
    filterTypeDisplays.fill(nullptr);
    meters.fill(nullptr);
    freeEnvelope = nullptr;
    presetGrid = nullptr;
    bitmaps.releaseAtClose();
}

void DualFilterEditor::idle()
{
    // A chooser's answer waits for the mouse loops to end: it may load a program.
    if (fileChooser && !(frame && frame->isInsideMouseLoop()))
        fileChooser->poll();
    if (isOpen()) {
        showSnapshot();
        const PanelSnapshot& shown = effect.panelSnapshot();
        for (MeterId meter : {MeterId::output, MeterId::input, MeterId::unit1, MeterId::unit2})
            meters[static_cast<size_t>(meter)]->setValue(shown.meter(meter));
    }
    AEffGUIEditor::idle();
}

void DualFilterEditor::beginEdit(int32_t tag)
{
    if (parameterRecord(tag))
        effect.beginParameterEdit(tag);
}

void DualFilterEditor::endEdit(int32_t tag)
{
    if (parameterRecord(tag))
        effect.endParameterEdit(tag);
}

bool DualFilterEditor::copyPanelPixels(PanelPixels& picture)
{
    if (!isOpen() || !picture.pixels)
        return false;
    showSnapshot();
    frame->updateWindow();
    const PixelBuffer& drawn = frame->getFrameBuffer();
    if (picture.width != drawn.width || picture.height != drawn.height)
        return false;
    std::copy(drawn.pixels.begin(), drawn.pixels.end(), picture.pixels);
    return true;
}

CView* DualFilterEditor::panelControl(int row) const
{
    return row >= 0 && row < kNumPanelControls && isOpen() ? controls[static_cast<size_t>(row)] : nullptr;
}

void DualFilterEditor::addPopupView(CView* view)
{
    if (frame)
        frame->addView(view);
    else
        view->forget();
}

void DualFilterEditor::removePopupView(CView* view)
{
    // The frame it went into, which is no longer the editor's if the host
    // closed the editor while the pop-up was held.
    CFrame* owner = view->getFrame();
    if (!owner || !owner->removeView(view, true))
        view->forget();
}

int32_t DualFilterEditor::freeEnvColumn() const
{
    return effect.panelSnapshot().freeEnvColumn();
}
