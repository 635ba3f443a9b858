// Program names as hosts can store them: hosts write names into UTF-8 project
// files unchecked, so every name the effect keeps is valid UTF-8 without
// control characters, whatever its source (a host, a chunk, a preset file).
#pragma once

#include <cstddef>
#include <string_view>

// Writes `text` mended into `out` (`outSize` bytes, at least 1), always
// terminated, never cutting a character. Valid UTF-8 is kept byte for byte;
// any other byte is read as Windows-1252 (how Windows hosts store names) and
// converted; control characters become blanks. `truncated`: `text` is the
// front of a longer name, so a character cut at its end is left out.
void mendProgramName(std::string_view text, bool truncated, char* out, size_t outSize);
