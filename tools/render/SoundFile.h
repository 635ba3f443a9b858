// libsndfile's handle on a file opened in the system's own path encoding.
// libsndfile moves a few kilobytes per system call, which costs more than
// converting them; the file goes through a large stdio buffer instead.
#pragma once

#if defined(_WIN32)
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

class SoundFile {
public:
    // Why `open` failed: libsndfile's error code (SF_ERR_SYSTEM when the file
    // itself could not be opened) and a message for people.
    struct OpenError {
        int code = SF_ERR_NO_ERROR;
        std::string message;
    };

    // mode: SFM_READ fills `info`; SFM_WRITE creates or truncates the file
    // with the format in `info`.
    static std::unique_ptr<SoundFile> open(const std::filesystem::path& path, int mode, SF_INFO& info,
                                           OpenError& error);
    // Closes without reporting; `close` reports.
    ~SoundFile();

    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* get() const { return handle; }
    // What made the last read or write fall short: the system's reason when
    // there is one, else libsndfile's.
    std::string error() const;
    // Finishes libsndfile's file (its header, for writing), then flushes and
    // closes the file. Empty when all went well, else what failed: a write
    // that failed at any point, even one libsndfile did not report, counts.
    std::string close();

private:
    SoundFile(std::FILE* stream, std::unique_ptr<char[]> buffer) : stream(stream), buffer(std::move(buffer)) {}

    static SF_VIRTUAL_IO virtualIo;
    // Keeps the first failure of the file itself.
    void noteSystemError();

    std::FILE* stream;
    std::unique_ptr<char[]> buffer; // the stream's; outlives it
    SNDFILE* handle = nullptr;
    std::string systemError;
};
