// Shared test fixtures: a frame without a window whose mouse is scripted,
// an effect that records the host calls it makes, and a listener that
// records reports.
#pragma once

#include "AEffGUIEditor.h"
#include "AudioEffectX.h"
#include "CControl.h"
#include "platform/headless/HeadlessWindow.h"

#include <memory>
#include <vector>

struct HostCall {
    int32_t opcode;
    int32_t index;
    bool operator==(const HostCall&) const = default;
};

// The host side: records every call the effect makes.
class RecordingHost {
public:
    static inline std::vector<HostCall>* calls = nullptr;
    static intptr_t VSTCALLBACK callback(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float)
    {
        if (calls)
            calls->push_back({opcode, index});
        return opcode == audioMasterVersion ? 2400 : 0;
    }
};

class TestEffect : public AudioEffectX {
public:
    TestEffect() : AudioEffectX(RecordingHost::callback, 1, kParameters) {}
    static constexpr int32_t kParameters = 16;
};

class TestEditor : public AEffGUIEditor {
public:
    explicit TestEditor(AudioEffect* effect) : AEffGUIEditor(effect) { rect = {0, 0, 100, 200}; }
    bool open(void* window) override
    {
        AEffGUIEditor::open(window);
        frame = new CFrame(CRect(0, 0, 200, 100), window, this);
        return true;
    }
    void update() override { ++updates; }
    void doIdleStuff() override
    {
        ++idleStuff;
        AEffGUIEditor::doIdleStuff();
    }
    int updates = 0;
    int idleStuff = 0;
};

// A strip of frames stacked vertically; every pixel of frame k is (k, 0, 100).
inline CBitmap* numberedStrip(int32_t width, int32_t frameHeight, int32_t frames)
{
    PixelBuffer strip(width, frameHeight * frames);
    for (int32_t y = 0; y < strip.height; ++y)
        for (int32_t x = 0; x < width; ++x)
            strip.at(x, y) = CColor{uint8_t(y / frameHeight), 0, 100}.toPixel();
    return new CBitmap(strip);
}

struct Report {
    int32_t tag;
    float value;
    bool operator==(const Report&) const = default;
};

class RecordingListener : public CControlListener {
public:
    void valueChanged(CDrawContext*, CControl* control) override
    {
        reports.push_back({control->getTag(), control->getValue()});
    }
    std::vector<Report> reports;
};

// An effect, its editor opened on a headless frame, and the recorded host calls.
template <class Editor>
struct EditorFixtureFor {
    std::vector<HostCall> calls;
    TestEffect* effect;
    Editor* editor;

    EditorFixtureFor()
    {
        RecordingHost::calls = &calls;
        effect = new TestEffect;
        editor = new Editor(effect);
        editor->open(nullptr);
    }
    ~EditorFixtureFor()
    {
        delete effect; // deletes the editor and its frame
        RecordingHost::calls = nullptr;
    }
    EditorFixtureFor(const EditorFixtureFor&) = delete;
    EditorFixtureFor& operator=(const EditorFixtureFor&) = delete;

    CFrame* frame() const { return editor->getFrame(); }
    HeadlessWindow& mouse() const { return *static_cast<HeadlessWindow*>(frame()->getPlatformWindow()); }
    std::vector<HostCall> gestures() const
    {
        std::vector<HostCall> g;
        for (const HostCall& c : calls)
            if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit)
                g.push_back(c);
        return g;
    }
};

using EditorFixture = EditorFixtureFor<TestEditor>;
