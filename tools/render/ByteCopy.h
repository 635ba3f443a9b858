// Copies what is left of one stdio stream into another: standard input into a
// file the renderer can seek in, a finished output into a device or FIFO.
#pragma once

#include <cstdio>

// False when a read or write failed; errno then says why.
bool copyAllBytes(std::FILE* from, std::FILE* to);
