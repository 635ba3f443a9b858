// Base of a plug-in's editor as the host kit sees it: the dispatcher forwards
// the editor opcodes here. The GUI toolkit's AEffGUIEditor derives from it.
#pragma once

#include "AEffect.h"

class AudioEffect;

struct VstKeyCode {
    int32_t character;
    unsigned char virt;
    unsigned char modifier;
};

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect) : effect(effect) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Hands the host a pointer to the editor's rectangle; answers 1 if there is one.
    virtual bool getRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    virtual bool open(void* systemWindow)
    {
        this->systemWindow = systemWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual void idle() {}
    virtual void update() {}
    virtual void postUpdate() {}
    virtual bool onKeyDown(VstKeyCode&) { return false; }
    virtual bool onKeyUp(VstKeyCode&) { return false; }
    virtual bool setKnobMode(int32_t) { return false; }
    virtual bool onWheel(float) { return false; }

    AudioEffect* getEffect() const { return effect; }
    void* getSystemWindow() const { return systemWindow; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
