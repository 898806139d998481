/*
 * Owns at most one dlopen handle, releasing it before taking another, and finds the folder of the
 * running executable.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

namespace orvane {

SharedLibrary::~SharedLibrary() { Close(); }

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

bool SharedLibrary::Open(const std::filesystem::path& file, std::string& error, Unload unload) {
    Close();
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    m_handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | (unload == Unload::Never ? RTLD_NODELETE : 0));
    if (!m_handle) {
        const char* message = ::dlerror();
        error = message ? message : "cannot load " + file.string();
    }
    return m_handle != nullptr;
}

void SharedLibrary::Close() {
    if (m_handle) ::dlclose(m_handle);
    m_handle = nullptr;
}

void* SharedLibrary::Address(const char* name) const { return m_handle ? ::dlsym(m_handle, name) : nullptr; }

std::filesystem::path ExecutableFolder() {
    std::error_code failed;
    // The link gives the executable's path whatever the working directory is; that directory
    // serves only when the link cannot be read.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace orvane
