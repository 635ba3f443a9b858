#include "SoundFile.h"

#include <cerrno>
#include <cstring>

namespace {

// A multiple of the page size, so that whole pages reach the system.
constexpr size_t kBufferBytes = 64 * 1024;

std::FILE* openStream(const std::filesystem::path& path, int mode)
{
#if defined(_WIN32)
    return _wfopen(path.c_str(), mode == SFM_READ ? L"rb" : L"wb");
#else
    return std::fopen(path.c_str(), mode == SFM_READ ? "rb" : "wb");
#endif
}

int seekTo(std::FILE* stream, sf_count_t offset, int whence)
{
#if defined(_WIN32)
    return _fseeki64(stream, offset, whence);
#else
    return fseeko(stream, offset, whence);
#endif
}

sf_count_t positionOf(std::FILE* stream)
{
#if defined(_WIN32)
    return _ftelli64(stream);
#else
    return ftello(stream);
#endif
}

SoundFile& fileOf(void* user)
{
    return *static_cast<SoundFile*>(user);
}

} // namespace

SF_VIRTUAL_IO SoundFile::virtualIo = {
    // get_filelen: the end of the file, buffered writes included.
    [](void* user) -> sf_count_t {
        std::FILE* stream = fileOf(user).stream;
        const sf_count_t position = positionOf(stream);
        if (position < 0 || seekTo(stream, 0, SEEK_END) != 0)
            return -1;
        const sf_count_t length = positionOf(stream);
        return seekTo(stream, position, SEEK_SET) == 0 ? length : -1;
    },
    [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        SoundFile& file = fileOf(user);
        // A seek writes out what is buffered, and may fail doing so.
        if (seekTo(file.stream, offset, whence) != 0) {
            file.noteSystemError();
            return -1;
        }
        return positionOf(file.stream);
    },
    [](void* data, sf_count_t count, void* user) -> sf_count_t {
        SoundFile& file = fileOf(user);
        const size_t done = std::fread(data, 1, static_cast<size_t>(count), file.stream);
        if (done < static_cast<size_t>(count) && std::ferror(file.stream))
            file.noteSystemError();
        return static_cast<sf_count_t>(done);
    },
    [](const void* data, sf_count_t count, void* user) -> sf_count_t {
        SoundFile& file = fileOf(user);
        const size_t done = std::fwrite(data, 1, static_cast<size_t>(count), file.stream);
        if (done < static_cast<size_t>(count))
            file.noteSystemError();
        return static_cast<sf_count_t>(done);
    },
    [](void* user) -> sf_count_t { return positionOf(fileOf(user).stream); },
};

std::unique_ptr<SoundFile> SoundFile::open(const std::filesystem::path& path, int mode, SF_INFO& info,
                                           OpenError& error)
{
    std::FILE* stream = openStream(path, mode);
    if (!stream) {
        error = {SF_ERR_SYSTEM, std::strerror(errno)};
        return nullptr;
    }
    auto buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    std::setvbuf(stream, buffer.get(), _IOFBF, kBufferBytes);
    std::unique_ptr<SoundFile> file(new SoundFile(stream, std::move(buffer)));
    file->handle = sf_open_virtual(&virtualIo, mode, &info, file.get());
    if (!file->handle) {
        error = {sf_error(nullptr), file->systemError.empty() ? sf_strerror(nullptr) : file->systemError};
        return nullptr;
    }
    return file;
}

SoundFile::~SoundFile()
{
    if (handle)
        sf_close(handle);
    if (stream)
        std::fclose(stream);
}

void SoundFile::noteSystemError()
{
    if (systemError.empty())
        systemError = errno != 0 ? std::strerror(errno) : "the file could not be written or read";
}

std::string SoundFile::error() const
{
    return systemError.empty() ? sf_strerror(handle) : systemError;
}

std::string SoundFile::close()
{
    std::string libraryError;
    if (handle) {
        if (const int code = sf_close(handle))
            libraryError = sf_error_number(code);
        handle = nullptr;
    }
    if (stream) {
        if (std::fflush(stream) != 0 || std::ferror(stream))
            noteSystemError();
        if (std::fclose(stream) != 0)
            noteSystemError();
        stream = nullptr;
    }
    return systemError.empty() ? libraryError : systemError;
}
