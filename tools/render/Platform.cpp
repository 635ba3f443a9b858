#include "Platform.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <system_error>

bool isTerminal(std::FILE* stream)
{
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error)
{
#if defined(_WIN32)
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = std::strerror(errno);
    return false;
#endif
}

std::filesystem::path executablePath(const char* argv0)
{
#if defined(_WIN32)
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    if (length > 0 && length < std::size(buffer))
        return std::filesystem::path(std::wstring(buffer, length));
#else
    std::error_code ignored;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (!path.empty())
        return path;
#endif
    return std::filesystem::absolute(argv0 ? argv0 : "");
}

std::filesystem::path pluginFileName(const std::string& stem)
{
#if defined(_WIN32)
    return stem + ".dll";
#else
    return stem + ".so";
#endif
}
