#include "../linux/LinuxFileChooser.h"

std::unique_ptr<FileChooser> createPlatformFileChooser()
{
    return std::make_unique<LinuxFileChooser>();
}
