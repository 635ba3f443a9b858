// Receives a control's reports when the user changes it.
#pragma once

class CControl;
class CDrawContext;

class CControlListener {
public:
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;

protected:
    ~CControlListener() = default;
};
