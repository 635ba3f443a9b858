// The plug-in DLL's module handle, stored by its load notification (DllMain):
// the Win32 backend registers its window class with it and the bitmap
// resources are looked up in it. Null until stored.
#pragma once

#include <windows.h>

void storeModuleHandle(HINSTANCE module);
HINSTANCE storedModuleHandle();
