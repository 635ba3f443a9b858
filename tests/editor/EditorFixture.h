// The effect with its editor opened on a headless frame, and a host that
// records what the effect tells it: automation, gestures and idle calls.
#pragma once

#include "CParamDisplay.h"
#include "CreateEffect.h"
#include "DualFilter.h"
#include "DualFilterEditor.h"
#include "platform/headless/HeadlessWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HostEvent {
    int32_t opcode;
    int32_t index;
    float value;
    bool operator==(const HostEvent&) const = default;
};

struct RecordingEditorHost {
    static inline std::vector<HostEvent>* events = nullptr;
    // Runs inside audioMasterIdle, as a host's idle handler would.
    static inline std::function<void()> onIdle;

    static intptr_t VSTCALLBACK callback(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float value)
    {
        if (opcode == audioMasterVersion)
            return 2400;
        if (opcode == audioMasterIdle && onIdle)
            onIdle();
        if (events && opcode != audioMasterGetTime)
            events->push_back({opcode, index, value});
        return 0;
    }
};

struct EditorFixture {
    std::vector<HostEvent> events;
    std::unique_ptr<DualFilter> effect;
    DualFilterEditor* editor = nullptr;

    EditorFixture()
    {
        RecordingEditorHost::events = &events;
        effect = std::make_unique<DualFilter>(&RecordingEditorHost::callback);
        attachEditor(*effect);
        editor = static_cast<DualFilterEditor*>(effect->getEditor());
    }
    ~EditorFixture()
    {
        effect.reset();
        RecordingEditorHost::events = nullptr;
        RecordingEditorHost::onIdle = nullptr;
    }
    EditorFixture(const EditorFixture&) = delete;
    EditorFixture& operator=(const EditorFixture&) = delete;

    void open()
    {
        editor->open(nullptr);
        editor->idle();
        events.clear();
    }
    // A host's change, and the editor's next idle, which shows it.
    void set(int32_t parameter, float value)
    {
        effect->setParameter(parameter, value);
        editor->idle();
    }
    void selectProgram(int32_t program)
    {
        effect->setProgram(program);
        editor->idle();
    }
    // The control of the panel's number `number` (1 to 62, in creation order).
    template <class T = CControl>
    T* control(int number) const
    {
        return dynamic_cast<T*>(editor->panelControl(number - 1));
    }
    std::string text(int displayNumber) const
    {
        auto* display = control<CParamDisplay>(displayNumber);
        char text[CParamDisplay::kStringSize] = {};
        display->getStringConvert()(display->getValue(), text);
        return text;
    }
    HeadlessWindow& mouse() const
    {
        return *static_cast<HeadlessWindow*>(editor->getFrame()->getPlatformWindow());
    }
    // A press, moves and a release, delivered at the next idle.
    void drag(int32_t buttons, std::initializer_list<CPoint> points)
    {
        for (const CPoint& p : points)
            mouse().scriptMouse(buttons, p);
        mouse().scriptMouse(0, *(points.end() - 1));
        editor->idle();
    }
    void click(const CPoint& where, int32_t buttons = 1) { drag(buttons, {where}); }
    std::vector<HostEvent> hostCalls(int32_t opcode) const
    {
        std::vector<HostEvent> found;
        for (const HostEvent& e : events)
            if (e.opcode == opcode)
                found.push_back(e);
        return found;
    }
};
