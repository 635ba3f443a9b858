/*
 * Connects libsndfile to a C stream through callbacks, so that system errors can be caught and
 * output can go to a pipe. A file that can seek from its start uses virtualIo, which passes calls
 * straight on. Anything else uses streamIo, which imitates a file: the header is held in memory
 * while the library opens, releaseHeader() marks its length unknown and sends it, and later writes
 * only go forward. The callbacks note the first system error, which is reported in preference to
 * the library's own.
 */
#include "SoundFile.h"

#include "Interruption.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A multiple of the page size, so that whole pages reach the system.
constexpr size_t kBufferBytes = 64 * 1024;

// Any mode other than SFM_READ opens for writing and empties an existing file.
std::FILE* openStream(const std::filesystem::path& path, int mode)
{
#if defined(_WIN32)
    return _wfopen(path.c_str(), mode == SFM_READ ? L"rb" : L"wb");
#else
    return std::fopen(path.c_str(), mode == SFM_READ ? "rb" : "wb");
#endif
}

// Uses the 64-bit call on Windows, where fseek takes a 32-bit long and could not reach past 2 GB.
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

// The length a stream's header gives when the length is not known yet: the
// largest sox and other readers take as "read to the end".
constexpr uint32_t kUnknownWavLength = 0x7ffff000;

// Lowest byte first: 0x7ffff000 is stored as 00 f0 ff 7f. The four bytes must already exist in the
// string.
void putLittleEndian32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

uint32_t littleEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Marks the data of a header as running to the end of the stream; false when
// the header is not laid out as expected.
bool markLengthUnknown(std::string& header, int sndfileFormat)
{
    switch (sndfileFormat & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
        // Walks the chunks after the 12 bytes of RIFF header. Each has 8 bytes of name and size,
        // then its content padded to an even length: a 16-byte "fmt " chunk at 12 leads to 36, and
        // a size of 17 would count as 18.
        for (size_t at = 12; at + 8 <= header.size(); at += 8 + ((littleEndian32(header, at + 4) + 1) & ~1u))
            if (header.compare(at, 4, "data") == 0) {
                putLittleEndian32(header, at + 4, kUnknownWavLength);
                // The RIFF size leaves out its own first 8 bytes: the data begins at at + 8, so
                // the total is the data length plus at. With "data" at 36 that is 0x7ffff024.
                putLittleEndian32(header, 4, static_cast<uint32_t>(kUnknownWavLength + at));
                return true;
            }
        return false;
    case SF_FORMAT_AU:
        // An AU header has at least 24 bytes, with the data size in bytes 8 to 11. All bits set
        // read the same in either byte order.
        if (header.size() < 24)
            return false;
        header.replace(8, 4, 4, '\xff'); // the format's own "unknown size"
        return true;
    default:
        return true; // FLAC and Ogg write their streaming forms as they are
    }
}

} // namespace

// The entries stand in the order libsndfile's struct expects: length, seek, read, write, tell.
SF_VIRTUAL_IO SoundFile::virtualIo = {
    // get_filelen: the end of the file, buffered writes included.
    [](void* user) -> sf_count_t {
        std::FILE* stream = fileOf(user).stream;
        const sf_count_t position = positionOf(stream);
        if (position < 0 || seekTo(stream, 0, SEEK_END) != 0)
            return -1;
        const sf_count_t length = positionOf(stream);
        // Goes back to where the library was, as its next read or write continues from there; if
        // that fails, the length is no use either.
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
        // A short read is normal at the end of the file, so the stream's error flag decides. A
        // short write, below, is always an error.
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

// Imitates a file on a stream that cannot seek: position and end are plain counters, and
// streamWrite() decides what really goes out. Reading gives nothing, as this table is used for
// writing only.
SF_VIRTUAL_IO SoundFile::streamIo = {
    [](void* user) -> sf_count_t { return fileOf(user).end; },
    [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        SoundFile& file = fileOf(user);
        const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.end;
        // Refusing to go past the end keeps position at or below end, which streamWrite() relies
        // on when it subtracts them.
        if (base + offset < 0 || base + offset > file.end)
            return -1;
        return file.position = base + offset;
    },
    [](void*, sf_count_t, void*) -> sf_count_t { return 0; },
    [](const void* data, sf_count_t count, void* user) -> sf_count_t {
        return fileOf(user).streamWrite(static_cast<const char*>(data), count);
    },
    [](void* user) -> sf_count_t { return fileOf(user).position; },
};

std::unique_ptr<SoundFile> SoundFile::openOn(std::FILE* stream, int mode, SF_INFO& info, SF_VIRTUAL_IO& io,
                                             OpenError& error)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    // setvbuf has to come before any other use of the stream, and the buffer must live as long as
    // the stream does, so the object takes both.
    std::setvbuf(stream, buffer.get(), _IOFBF, kBufferBytes);
    std::unique_ptr<SoundFile> file(new SoundFile(stream, std::move(buffer)));
    // The library may call the callbacks during this call, so the object they receive must exist
    // already. If opening fails, its destructor closes the stream.
    file->handle = sf_open_virtual(&io, mode, &info, file.get());
    if (!file->handle) {
        error = {sf_error(nullptr), file->systemError.empty() ? sf_strerror(nullptr) : file->systemError};
        return nullptr;
    }
    return file;
}

std::unique_ptr<SoundFile> SoundFile::open(const std::filesystem::path& path, int mode, SF_INFO& info,
                                           OpenError& error)
{
    std::FILE* stream = openStream(path, mode);
    if (!stream) {
        error = {SF_ERR_SYSTEM, std::strerror(errno)};
        return nullptr;
    }
    return openOn(stream, mode, info, virtualIo, error);
}

// True for a regular file still at offset 0. If something was written before, the library's
// offsets, counted from the start of the file, would land on those bytes, so such a file is
// treated as a stream.
bool SoundFile::isSeekableFromStart(int descriptor)
{
#if defined(_WIN32)
    return _lseeki64(descriptor, 0, SEEK_CUR) == 0;
#else
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && lseek(descriptor, 0, SEEK_CUR) == 0;
#endif
}

std::unique_ptr<SoundFile> SoundFile::openDescriptor(int descriptor, SF_INFO& info, OpenError& error)
{
    const bool seekable = isSeekableFromStart(descriptor);
#if defined(_WIN32)
    std::FILE* stream = _fdopen(_dup(descriptor), "wb");
#else
    // Works on a duplicate, so that closing the stream leaves the caller's descriptor open. If
    // fdopen fails, nothing owns the duplicate and it is closed by hand.
    const int copy = dup(descriptor);
    std::FILE* stream = copy < 0 ? nullptr : fdopen(copy, "wb");
    if (!stream && copy >= 0)
        ::close(copy);
#endif
    if (!stream) {
        error = {SF_ERR_SYSTEM, std::strerror(errno)};
        return nullptr;
    }
    if (seekable)
        return openOn(stream, SFM_WRITE, info, virtualIo, error);
    // What the library writes while opening is collected in `held`; it can go out once the open
    // has succeeded.
    auto file = openOn(stream, SFM_WRITE, info, streamIo, error);
    if (file && !file->releaseHeader(info.format)) {
        error = {SF_ERR_SYSTEM, file->systemError.empty() ? "the header could not be written" : file->systemError};
        return nullptr;
    }
    return file;
}

bool SoundFile::releaseHeader(int sndfileFormat)
{
    released = true;
    if (!markLengthUnknown(held, sndfileFormat)) {
        systemError = "this format's header cannot be streamed";
        return false;
    }
    if (!held.empty() && std::fwrite(held.data(), 1, held.size(), stream) != held.size()) {
        noteSystemError();
        return false;
    }
    held.clear();
    return true;
}

// Before the release, bytes go into `held` at the current position, and may overwrite earlier
// ones. After it, only bytes beyond `end` are written to the stream.
sf_count_t SoundFile::streamWrite(const char* data, sf_count_t count)
{
    if (!released) {
        // The header, maybe in parts and rewritten before it goes out.
        const auto at = static_cast<size_t>(position);
        if (held.size() < at + static_cast<size_t>(count))
            held.resize(at + static_cast<size_t>(count));
        std::copy(data, data + count, held.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        // What lies before `end` went out already: a rewrite of it is dropped.
        const sf_count_t skipped = std::min(count, end - position);
        const auto fresh = static_cast<size_t>(count - skipped);
        if (fresh > 0 && std::fwrite(data + skipped, 1, fresh, stream) != fresh) {
            noteSystemError();
            return 0;
        }
    }
    position += count;
    end = std::max(end, position);
    return count;
}

// The library closes first, since it may still write through the stream. Errors are lost here; a
// caller that needs them calls close(), which clears both pointers so that nothing is closed
// twice.
SoundFile::~SoundFile()
{
    if (handle)
        sf_close(handle);
    if (stream)
        std::fclose(stream);
}

void SoundFile::noteSystemError()
{
    if (errno == EPIPE)
        notePipeClosed();
    // Keeps the first error, which later ones often merely follow. Must be called straight after
    // the failing call, while errno still belongs to it.
    if (systemError.empty())
        systemError = errno != 0 ? std::strerror(errno) : "the file could not be written or read";
}

std::string SoundFile::error() const
{
    return systemError.empty() ? sf_strerror(handle) : systemError;
}

// Returns an empty string on success. Closing the handle can still write, so the stream is flushed
// and checked only afterwards.
std::string SoundFile::close()
{
    std::string libraryError;
    if (handle) {
        if (const int code = sf_close(handle))
            libraryError = sf_error_number(code);
        handle = nullptr;
    }
    if (stream) {
        // The error flag also catches a write that failed earlier, even if this flush succeeds.
        if (std::fflush(stream) != 0 || std::ferror(stream))
            noteSystemError();
        if (std::fclose(stream) != 0)
            noteSystemError();
        // fclose gives up the stream even when it fails, so the pointer must not be used again in
        // either case.
        stream = nullptr;
    }
    return systemError.empty() ? libraryError : systemError;
}
