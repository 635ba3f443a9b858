// A view with a value (0 to 1 unless the control says otherwise), a default
// value, a tag naming it to its listener and an optional background bitmap.
// Values may be set from another thread than the one drawing: each is a
// single atomic store, and a control drawn while its value moves stays dirty.
#pragma once

#include "CBitmap.h"
#include "CControlListener.h"
#include "CView.h"

#include <atomic>

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0, CBitmap* background = nullptr);
    ~CControl() override;

    // Only stores; a value that is not a number, or infinite, is stored as 0.
    virtual void setValue(float value);
    virtual float getValue() const { return value.load(std::memory_order_relaxed); }
    void setDefaultValue(float newDefault) { defaultValue.store(newDefault, std::memory_order_relaxed); }
    float getDefaultValue() const { return defaultValue.load(std::memory_order_relaxed); }
    void setMin(float newMin) { vmin = newMin; }
    float getMin() const { return vmin; }
    void setMax(float newMax) { vmax = newMax; }
    float getMax() const { return vmax; }
    // Limits the value to min ... max.
    void bounceValue();

    // Dirty while the value differs from the one last drawn or the flag is set.
    bool isDirty() const override;
    // false: the control is drawn as it is now; true: draw it again.
    void setDirty(bool state = true) override;
    void update(CDrawContext* context) override;

    int32_t getTag() const { return tag; }
    void setTag(int32_t newTag) { tag = newTag; }
    CControlListener* getListener() const { return listener; }
    void setListener(CControlListener* newListener) { listener = newListener; }
    CBitmap* getBackground() const { return pBackground; }
    void setBackground(CBitmap* background);

    // Gesture start and end, through the frame to the host.
    void beginEdit();
    void endEdit();

protected:
    // Tells the listener, if any, that the user changed the value.
    void reportValue(CDrawContext* context);

    CControlListener* listener;
    int32_t tag;
    CBitmap* pBackground = nullptr;
    float vmin = 0.0f;
    float vmax = 1.0f;

private:
    std::atomic<float> value{0.0f};
    std::atomic<float> defaultValue{0.0f};
    std::atomic<float> lastDrawnValue{0.0f};
    std::atomic<bool> dirtyFlag{true};
};
