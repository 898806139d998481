#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// A library loaded at run time from an absolute path, unloaded on destruction.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // False with `error` holding the loader's message when the file cannot be loaded.
    bool Open(const std::filesystem::path& file, std::string& error);
    // The exported symbol of that name, or null.
    template <class T>
    T Symbol(const char* name) const {
        return reinterpret_cast<T>(Address(name));
    }
    bool Loaded() const { return m_handle != nullptr; }
    void Close();

private:
    void* Address(const char* name) const;
    void* m_handle = nullptr;
};

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

}  // namespace orvane
