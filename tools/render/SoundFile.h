// libsndfile's handle opened from a path in the system's own path encoding,
// and closed with its owner.
#pragma once

#if defined(_WIN32)
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <filesystem>
#include <memory>

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFileHandle = std::unique_ptr<SNDFILE, SoundFileCloser>;

inline SoundFileHandle openSoundFile(const std::filesystem::path& path, int mode, SF_INFO& info)
{
#if defined(_WIN32)
    return SoundFileHandle(sf_wchar_open(path.c_str(), mode, &info));
#else
    return SoundFileHandle(sf_open(path.c_str(), mode, &info));
#endif
}
