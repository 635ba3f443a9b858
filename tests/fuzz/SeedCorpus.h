// What every seed writer shares: one argument, the corpus directory (made if
// need be), and seed files written whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

// The directory named on the command line; nothing, after a usage line, when
// the command line is not one name.
inline std::optional<std::filesystem::path> corpusDirectory(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return std::nullopt;
    }
    std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    return directory;
}

inline bool writeSeed(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
