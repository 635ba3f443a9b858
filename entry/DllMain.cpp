// Windows tells the DLL its module handle when it loads: the editor's window
// class and the bitmap resources are found through it.
#include "platform/win32/ModuleHandle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        storeModuleHandle(module);
    return TRUE;
}
