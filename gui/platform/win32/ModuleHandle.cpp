/*
 * One file-local variable behind a setter and getter; storing again replaces it.
 */
#include "ModuleHandle.h"

namespace {

HINSTANCE moduleHandle = nullptr;

} // namespace

void storeModuleHandle(HINSTANCE module)
{
    moduleHandle = module;
}

HINSTANCE storedModuleHandle()
{
    return moduleHandle;
}
