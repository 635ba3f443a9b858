/*
 * Plays the window's part in memory: presented areas are copied into a picture, and a queue of
 * mouse states stands in for the pointer. Tracking loops consume the queue through
 * getMouseLocation, while pumpEvents outside such a loop runs it dry.
 */
#include "HeadlessWindow.h"

HeadlessWindow::HeadlessWindow(int32_t width, int32_t height, PlatformEventSink& sink)
    : sink(sink), screen(width, height)
{
}

void HeadlessWindow::present(const PixelBuffer& frameBuffer, const CRect& area)
{
    CRect shown = area;
    shown.bound(screen.bounds());
    shown.bound(frameBuffer.bounds());
    for (CCoord y = shown.top; y < shown.bottom; ++y)
        for (CCoord x = shown.left; x < shown.right; ++x)
            screen.at(x, y) = frameBuffer.at(x, y);
    ++presents;
}

// On an empty script the last position stays and only the buttons are released.
void HeadlessWindow::advance()
{
    if (script.empty()) {
        current.buttons = 0;
        return;
    }
    current = script.front();
    script.pop_front();
}

CPoint HeadlessWindow::getMouseLocation()
{
    advance();
    return current.where;
}

void HeadlessWindow::pumpEvents(bool insideMouseLoop)
{
    if (insideMouseLoop)
        return;
    while (!script.empty()) {
        // Compared before advance overwrites the current state; a change from one button to
        // another is no new press.
        const bool press = current.buttons == 0 && script.front().buttons != 0;
        advance();
        if (press)
            sink.onMouseDown(current.where, current.buttons);
    }
}

void HeadlessWindow::scriptMouse(int32_t buttons, const CPoint& where)
{
    script.push_back({buttons, where});
}

void HeadlessWindow::scriptClick(const CPoint& where, int32_t buttons)
{
    scriptMouse(buttons, where);
    scriptMouse(0, where);
}
