// A file of the render's own, under an unused name, removed when it goes out
// of scope unless `keep` is called.
#pragma once

#include <filesystem>
#include <string>

class TemporaryFile {
public:
    // A name beside `sibling` (".NAME.1234abcd.part"), nothing created yet.
    explicit TemporaryFile(const std::filesystem::path& sibling);
    ~TemporaryFile();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return name; }
    void keep() { kept = true; }

private:
    std::filesystem::path name;
    bool kept = false;
};
