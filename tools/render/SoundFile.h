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
    // Writes the format in `info` into an open descriptor (standard output,
    // a FIFO, a device) as it is made. Where the descriptor cannot seek, the
    // header goes out with a length that stands for "unknown", and what
    // libsndfile later rewrites at the start is dropped: valid for WAV, AU,
    // FLAC and Ogg, whose readers take a stream of unknown length.
    static std::unique_ptr<SoundFile> openDescriptor(int descriptor, SF_INFO& info, OpenError& error);
    // True when the descriptor can be written as a file (a regular file at its start).
    static bool isSeekableFromStart(int descriptor);
    // Closes without reporting; `close` reports.
    ~SoundFile();

    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* get() const { return handle; }
    // What made the last read or write fall short: the system's reason when
    // there is one, else libsndfile's.
    std::string error() const;
    // True when the file itself failed (not the format's decoder).
    bool hasSystemError() const { return !systemError.empty(); }
    // Finishes libsndfile's file (its header, for writing), then flushes and
    // closes the file. Empty when all went well, else what failed: a write
    // that failed at any point, even one libsndfile did not report, counts.
    std::string close();

private:
    SoundFile(std::FILE* stream, std::unique_ptr<char[]> buffer) : stream(stream), buffer(std::move(buffer)) {}
    static std::unique_ptr<SoundFile> openOn(std::FILE* stream, int mode, SF_INFO& info, SF_VIRTUAL_IO& io,
                                             OpenError& error);

    static SF_VIRTUAL_IO virtualIo;
    static SF_VIRTUAL_IO streamIo;
    // The stream's side of `streamIo`: the header is held until open ends,
    // marked as of unknown length, then sent; from then on bytes go out as
    // they come, and rewrites of what went out are dropped.
    sf_count_t streamWrite(const char* data, sf_count_t count);
    bool releaseHeader(int sndfileFormat);
    // Keeps the first failure of the file itself.
    void noteSystemError();

    std::FILE* stream;
    std::unique_ptr<char[]> buffer; // the stream's; outlives it
    SNDFILE* handle = nullptr;
    std::string systemError;
    std::string held; // the header, before it is sent
    bool released = false;
    sf_count_t position = 0; // where libsndfile writes next
    sf_count_t end = 0;      // all it has written; all that went out, once released
};
