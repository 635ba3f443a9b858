/*
 * Keeps a list of text entries and uses the control's value as the index of the current one.
 * Drawing turns the value back into an index and shows that entry's text through the base class. A
 * press copies the entries into a temporary popup, lets it track the mouse, and stores and reports
 * the chosen index. Editing the list leaves the value alone, so after an insertion or removal the
 * same index may name another entry.
 */
#include "COptionMenu.h"

#include "CFrame.h"
#include "MouseButtons.h"
#include "PopupMenuView.h"

#include <cmath>
#include <cstring>

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                         CBitmap* bgWhenClick, int32_t style)
    : CParamDisplay(size, background, style), bgWhenClick(bgWhenClick)
{
    setListener(listener);
    setTag(tag);
    // The menu holds its own reference to this bitmap, released in the destructor.
    if (bgWhenClick)
        bgWhenClick->remember();
}

COptionMenu::~COptionMenu()
{
    if (bgWhenClick)
        bgWhenClick->forget();
}

bool COptionMenu::addEntry(const char* text, int32_t index)
{
    Entry entry;
    // At most 255 bytes are kept, leaving room for the terminator getEntry copies. A null text
    // gives an empty entry.
    if (text)
        entry.text.assign(text, strnlen(text, kMaxEntryLength - 1));
    // An index equal to the count also appends: with 3 entries, 3 goes to the end and 2 goes
    // before the last.
    if (index < 0 || index >= getNbEntries())
        entries.push_back(std::move(entry));
    else
        entries.insert(entries.begin() + index, std::move(entry));
    setDirty(true);
    return true;
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries.erase(entries.begin() + index);
    setDirty(true);
    return true;
}

void COptionMenu::removeAllEntry()
{
    entries.clear();
    setDirty(true);
}

bool COptionMenu::getEntry(int32_t index, char* text) const
{
    if (!text || index < 0 || index >= getNbEntries())
        return false;
    // The extra byte is the terminator, so out buffers need room for kMaxEntryLength bytes.
    std::memcpy(text, entries[size_t(index)].text.c_str(), entries[size_t(index)].text.size() + 1);
    return true;
}

bool COptionMenu::checkEntry(int32_t index, bool checked)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    // No redraw is requested, because the flags appear in the popup and not in the closed control.
    entries[size_t(index)].checked = checked;
    return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() && entries[size_t(index)].checked;
}

// Returns -1 when the value names no entry, which includes an empty list. Fractions are dropped:
// 2.7 with four entries gives 2.
int32_t COptionMenu::getCurrent() const
{
    const float v = getValue();
    if (v < 0.0f || v >= float(getNbEntries()))
        return -1;
    return int32_t(v);
}

bool COptionMenu::setCurrent(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    setValue(float(index));
    return true;
}

void COptionMenu::draw(CDrawContext* context)
{
    const int32_t current = getCurrent();
    drawBackgroundAndText(context, current >= 0 ? entries[size_t(current)].text.c_str() : "");
}

void COptionMenu::mouse(CDrawContext* context, CPoint&)
{
    if (!mouseEnabled || !frame || entries.empty())
        return;
    if (!(context->getMouseButtons() & (kLButton | kRButton)))
        return;
    std::vector<PopupMenuView::Item> items;
    const int32_t current = getCurrent();
    for (size_t i = 0; i < entries.size(); ++i) {
        // kMultipleCheckStyle has an effect only together with kCheckStyle; without the latter no
        // entry is marked.
        bool mark = false;
        if (style & kCheckStyle)
            mark = (style & kMultipleCheckStyle) ? entries[i].checked : int32_t(i) == current;
        items.push_back({entries[i].text, mark});
    }
    auto* popup = new PopupMenuView(std::move(items), CPoint(size.left, size.bottom), frame->getViewSize());
    // Adding and removing go through the same pointer, even if the frame member changes while
    // track runs.
    CFrame* owner = frame;
    owner->addView(popup);
    const int32_t chosen = popup->track(context, openerArea ? *openerArea : size);
    owner->removeView(popup);
    if (chosen >= 0) {
        setValue(float(chosen));
        reportValue(context);
    }
}
