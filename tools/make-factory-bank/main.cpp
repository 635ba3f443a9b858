// make-factory-bank PLUGIN OUTPUT.fxb: designs the factory programs in the
// built plug-in, through its binary interface as a host would, and saves the
// bank. The same binary gives the same bytes on every run.
#include "FactoryPrograms.h"
#include "HostedEffect.h"
#include "ParameterLookup.h"
#include "PresetTransfer.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Selects the slot before anything else, because the parameters and the name that follow go to the
// current program. Parameters the table does not mention keep the value the slot already has. On
// false, main stops before a bank is saved.
bool designProgram(HostedEffect& effect, const ParameterLookup& lookup, int32_t slot, const FactoryProgram& program)
{
    effect.dispatch(effSetProgram, 0, slot);
    for (const FactorySetting& setting : program.settings) {
        const auto index = lookup.find(setting.parameter);
        // An unknown parameter name ends the run, so a misspelling in the table cannot quietly
        // yield a program without that setting.
        if (!index) {
            std::fprintf(stderr, "make-factory-bank: %s: %s\n", program.name,
                         lookup.describeMissing(setting.parameter).c_str());
            return false;
        }
        effect.setParameter(*index, setting.value);
    }
    // The limit counts the terminating zero, so a name of exactly that length is already too long.
    if (std::strlen(program.name) >= kVstMaxProgNameLen) {
        std::fprintf(stderr, "make-factory-bank: the name '%s' is longer than %d characters\n", program.name,
                     kVstMaxProgNameLen - 1);
        return false;
    }
    // The dispatcher takes a writable pointer, so it gets a copy and not the string literal.
    std::string name = program.name;
    effect.dispatch(effSetProgramName, 0, 0, name.data());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: make-factory-bank PLUGIN OUTPUT.fxb\n", stderr);
        return 2;
    }
    std::string error;
    auto effect = HostedEffect::load(argv[1], error);
    if (!effect) {
        std::fprintf(stderr, "make-factory-bank: %s\n", error.c_str());
        return 1;
    }
    // Checked before any slot is touched, since the loop below selects every slot from 0 to
    // kFactoryPrograms - 1.
    if (effect->record().numPrograms != kFactoryPrograms) {
        std::fprintf(stderr, "make-factory-bank: the plug-in has %d programs, the bank %d\n",
                     effect->record().numPrograms, kFactoryPrograms);
        return 1;
    }
    const ParameterLookup lookup(*effect);
    for (int32_t slot = 0; slot < kFactoryPrograms; ++slot)
        if (!designProgram(*effect, lookup, slot, factoryPrograms()[static_cast<size_t>(slot)]))
            return 1;
    // Designing leaves the last slot selected; going back to program 0 makes it the current one
    // when the bank is taken.
    effect->dispatch(effSetProgram, 0, 0);
    const auto bank = presetFileOfBank(effect->record());
    if (const auto* refused = std::get_if<PresetFileRefusal>(&bank)) {
        std::fprintf(stderr, "make-factory-bank: %s\n", refused->message.c_str());
        return 1;
    }
    if (const auto refused = savePresetFile(argv[2], std::get<std::vector<uint8_t>>(bank))) {
        std::fprintf(stderr, "make-factory-bank: %s: %s\n", argv[2], refused->message.c_str());
        return 1;
    }
    std::printf("make-factory-bank: %s (%d programs)\n", argv[2], kFactoryPrograms);
    return 0;
}
