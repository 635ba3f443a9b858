// A message for the user drawn over the panel, for platforms without a
// message box of their own: one line in a framed box, until it is clicked
// or the next message takes its place.
#pragma once

#include "CView.h"

#include <string>

class CPanelMessage : public CView {
public:
    // Across the panel of the given size, above its preset grid.
    CPanelMessage(const CRect& panel, std::string text);

    void setText(std::string text);
    const std::string& getText() const { return text; }

    bool isOverlay() const override { return true; }
    void draw(CDrawContext* context) override;
    // A click anywhere on it takes it away.
    void mouse(CDrawContext* context, CPoint& where) override;

private:
    std::string text;
};
