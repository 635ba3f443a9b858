// The library's only export. C++ reserves the name `main` for the program
// entry, so the function is defined under another name and exported as
// `main` by the linker (an assembler label here, a .def file on Windows).
#include "CreateEffect.h"

extern "C" AEffect* VSTCALLBACK dualFilterMain(audioMasterCallback audioMaster)
#if !defined(_WIN32)
    __asm__("main") __attribute__((visibility("default"), used))
#endif
    ;

extern "C" AEffect* VSTCALLBACK dualFilterMain(audioMasterCallback audioMaster)
{
    return createEffectInstance(audioMaster);
}
