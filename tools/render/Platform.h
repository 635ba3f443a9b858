// The few operating-system calls that differ between POSIX and Windows.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

bool isTerminal(std::FILE* stream);

// Moves `from` over `to`, replacing an existing `to` in one step where the
// system allows it. False with a reason in `error` when it fails.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// Whether this process may write into the existing file `path`.
bool mayWrite(const std::filesystem::path& path);
// Whether new files can be made in `directory`.
bool mayCreateIn(const std::filesystem::path& directory);
// True when the file has more names than this one (hard links).
bool hasOtherLinks(const std::filesystem::path& path);
// Whether a new file of this process can be given `path`'s owner and group.
bool canTakeOwnership(const std::filesystem::path& path);
// Gives `to` the owner and group of `from`; false when the system refuses.
bool copyOwnership(const std::filesystem::path& from, const std::filesystem::path& to);

// Opens an existing device, FIFO or file for writing, as it is: nothing is
// created or truncated. -1 with errno set when it fails.
int openExistingForWriting(const std::filesystem::path& path);
int standardOutputDescriptor();
// Closes a descriptor; false when data written to it was lost.
bool closeDescriptor(int descriptor);

// The running executable, or `argv0` where the system cannot tell.
std::filesystem::path executablePath(const char* argv0);

// The file name a VST 2 plug-in binary has on this system.
std::filesystem::path pluginFileName(const std::string& stem);
