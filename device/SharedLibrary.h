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

    enum class Unload { OnClose, Never };
    // False with `error` holding the loader's message when the file cannot be
    // loaded. A library opened with Unload::Never stays mapped after Close: one
    // that brings libraries with process-wide state (libxml2's parser globals,
    // their thread keys) must not take them away while that state lives on.
    bool Open(const std::filesystem::path& file, std::string& error, Unload unload = Unload::OnClose);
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
