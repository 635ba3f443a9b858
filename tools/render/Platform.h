// The few operating-system calls that differ between POSIX and Windows.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

bool isTerminal(std::FILE* stream);

// Moves `from` over `to`, replacing an existing `to` in one step where the
// system allows it. False with a reason in `error` when it fails.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// The running executable, or `argv0` where the system cannot tell.
std::filesystem::path executablePath(const char* argv0);

// The file name a VST 2 plug-in binary has on this system.
std::filesystem::path pluginFileName(const std::string& stem);
