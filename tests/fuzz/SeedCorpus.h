// What every seed writer shares: `main` takes one argument, the corpus
// directory, makes it if need be and calls the writer's `writeSeeds`; seed
// files are written whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

// Each seed program defines it: writes its seeds into `directory`, true when
// all were written.
bool writeSeeds(const std::filesystem::path& directory);

inline bool writeSeed(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
