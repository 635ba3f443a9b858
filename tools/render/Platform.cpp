/*
 * Wraps the system calls whose form depends on the platform in small free functions, with the
 * branch chosen at compile time; only the hard-link count needs none, as std::filesystem covers
 * it. The functions share no state. Several are questions to ask before any writing starts, while
 * the others act: canTakeOwnership changes nothing and tells whether a later copyOwnership can be
 * expected to work. Descriptors travel as plain ints, which the caller owns and hands to
 * closeDescriptor.
 */
#include "Platform.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#include <fcntl.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

#include <algorithm>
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
    // Neither this call, without a flag that allows copying, nor rename below moves a file between
    // volumes, so `from` has to lie on the same one as `to`.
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

bool mayWrite(const std::filesystem::path& path)
{
#if defined(_WIN32)
    return _waccess(path.c_str(), 2) == 0;
#else
    return access(path.c_str(), W_OK) == 0;
#endif
}

bool mayCreateIn(const std::filesystem::path& directory)
{
    // The parent of a bare name such as out.wav is an empty path, which stands for the current
    // directory.
    const auto folder = directory.empty() ? std::filesystem::path(".") : directory;
#if defined(_WIN32)
    return _waccess(folder.c_str(), 2) == 0;
#else
    // Making an entry in a directory takes search permission (X_OK) as well as write permission.
    return access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

bool hasOtherLinks(const std::filesystem::path& path)
{
    std::error_code error;
    const auto links = std::filesystem::hard_link_count(path, error);
    // A count that cannot be read, as for a missing file, is answered with false.
    return !error && links > 1;
}

bool canTakeOwnership(const std::filesystem::path& path)
{
#if defined(_WIN32)
    (void)path;
    return true;
#else
    struct stat status {};
    // With no file to stat there is no owner to match, so nothing stands in the way.
    if (stat(path.c_str(), &status) != 0)
        return true;
    if (geteuid() == 0)
        return true;
    if (status.st_uid != geteuid())
        return false;
    if (status.st_gid == getegid())
        return true;
    // Asked with size 0, getgroups only returns the number of groups; max turns its -1 on failure
    // into an empty list instead of a huge size_t.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    // A count of -1 from a failed call skips the loop and ends in false.
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<size_t>(i)] == status.st_gid)
            return true;
    return false;
#endif
}

bool copyOwnership(const std::filesystem::path& from, const std::filesystem::path& to)
{
#if defined(_WIN32)
    (void)from;
    (void)to;
    return true;
#else
    struct stat status {};
    return stat(from.c_str(), &status) == 0 && chown(to.c_str(), status.st_uid, status.st_gid) == 0;
#endif
}

int openExistingForWriting(const std::filesystem::path& path)
{
#if defined(_WIN32)
    return _wopen(path.c_str(), _O_WRONLY | _O_BINARY);
#else
    // O_NOCTTY keeps a terminal opened as the output from becoming the controlling terminal;
    // O_CLOEXEC keeps child programs from inheriting the descriptor.
    return open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
#endif
}

int standardOutputDescriptor()
{
    // Text still in stdio's buffer has to leave first, or it would land after bytes written
    // straight to the descriptor.
    std::fflush(stdout);
#if defined(_WIN32)
    return _fileno(stdout);
#else
    return STDOUT_FILENO;
#endif
}

bool closeDescriptor(int descriptor)
{
#if defined(_WIN32)
    return _close(descriptor) == 0;
#else
    // Linux has already released the descriptor when close reports EINTR, so this counts as closed
    // and is not retried.
    return close(descriptor) == 0 || errno == EINTR;
#endif
}

std::filesystem::path executablePath(const char* argv0)
{
#if defined(_WIN32)
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // A length equal to the buffer's size means the path was cut off; it then falls through to
    // argv0, as a failure (0) does.
    if (length > 0 && length < std::size(buffer))
        return std::filesystem::path(std::wstring(buffer, length));
#else
    std::error_code ignored;
    // Where /proc is absent the error leaves the path empty, and argv0 decides.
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
