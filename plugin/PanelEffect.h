// What a panel may ask of the effect: the one way an editor changes it. Free
// of any plug-in format's types, so a panel of another format uses it too.
// All calls come from the panel's (the host's UI) thread.
#pragma once

#include "PanelSnapshot.h"

#include <cstdint>
#include <filesystem>
#include <string>

// What a file load or save did, or why it did not: one line for the user.
struct PresetFileResult {
    bool done;
    std::string message;
};

// Which programs a file may replace when it holds a whole bank.
enum class BankLoad : uint8_t {
    wholeBank, // a bank replaces all programs and selects its current one
    oneSlot,   // only the bank's program of the slot's number goes into the slot
};

class PanelEffect {
public:
    virtual const PanelSnapshot& panelSnapshot() const = 0;

    // A user's edit of a parameter, told to the host as automation and
    // framed by the gesture's begin and end.
    virtual void beginParameterEdit(int32_t index) = 0;
    virtual void setParameterFromPanel(int32_t index, float value) = 0;
    virtual void endParameterEdit(int32_t index) = 0;
    // The offset at which unit 2's cutoff follows unit 1's with Link on.
    virtual void setLinkOffset(float offset) = 0;

    // Programs by slot, 0 to kNumPrograms − 1; other slots are ignored.
    // False for a slot outside the programs (or no memory for the buffer).
    virtual bool copyProgramToBuffer(int32_t slot) = 0;
    // Pasted over the current program, its values take effect.
    virtual bool pasteProgramFromBuffer(int32_t slot) = 0;
    virtual void renameProgram(int32_t slot, const char* name) = 0;
    // A drawn point (curve 0 or 1, entry 0 to kCurveLength − 1) of the current
    // program; both units' free-envelope gains follow.
    virtual void setCurvePoint(int curve, int32_t entry, int32_t value) = 0;

    // A program file (.fxp) into the slot, or a bank file (.fxb) as `bankLoad` says.
    virtual PresetFileResult loadPresetFile(const std::filesystem::path& path, int32_t slot, BankLoad bankLoad) = 0;
    // The slot's program as a program file, the current program left as it is.
    virtual PresetFileResult saveProgramFile(const std::filesystem::path& path, int32_t slot) = 0;

protected:
    ~PanelEffect() = default;
};
