// The library's only export. C++ reserves the name `main` for the program
// entry, so the function is defined under another name and exported as
// `main` by the linker (an assembler label here, a .def file on Windows).
#include "DualFilter.h"

#include <new>

extern "C" AEffect* VSTCALLBACK dualFilterMain(audioMasterCallback audioMaster)
#if !defined(_WIN32)
    __asm__("main") __attribute__((visibility("default"), used))
#endif
    ;

extern "C" AEffect* VSTCALLBACK dualFilterMain(audioMasterCallback audioMaster)
{
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) DualFilter(audioMaster);
    if (!effect)
        return nullptr;
    if (effect->failed()) {
        delete effect;
        return nullptr;
    }
    return effect->getAeffect();
}
