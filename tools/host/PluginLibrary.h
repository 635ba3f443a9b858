// A plug-in binary opened the way a host opens it.
#pragma once

#include <memory>
#include <string>

class PluginLibrary {
public:
    // Null with a reason in `error` when the file cannot be loaded.
    static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string& error);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    void* symbol(const char* name) const;

private:
    explicit PluginLibrary(void* handle) : handle(handle) {}
    void* handle;
};
