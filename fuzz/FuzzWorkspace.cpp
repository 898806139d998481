#include "FuzzWorkspace.h"

#include <pugixml.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>

#include "AtomicFile.h"

namespace orvane::fuzz {
namespace fs = std::filesystem;

namespace {

// The options the store parses its files with.
constexpr unsigned kStoreParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

void RemoveWorkspace() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(FuzzWorkspace::Get().Path(), ignored);
}

// Memory-backed when the system has such a folder: every save syncs its file to
// the disk, which would otherwise bound the rate of executions.
fs::path ScratchFolder() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

constexpr std::string_view kPrefix = "orvane-fuzz-";

// libFuzzer may end the process without running exit handlers, so each run
// also removes the workspaces of runs whose process is gone.
void RemoveOrphans(const fs::path& scratch) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(scratch, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) continue;
        const std::string pid = name.substr(kPrefix.size(), name.find('-', kPrefix.size()) - kPrefix.size());
        if (!fs::exists("/proc/" + pid, error)) fs::remove_all(entry.path(), error);
    }
}

// The store parses a file in place, in a buffer of exactly its bytes. pugixml's
// copying loads append a terminator, and so accept some inputs the store
// refuses: a '<' as the last byte after a NUL.
bool LoadsAsTheStore(pugi::xml_document& document, const uint8_t* data, size_t size) {
    void* buffer = pugi::get_memory_allocation_function()(size + 1);
    if (buffer == nullptr) Fail("cannot copy the fuzzed bytes");
    std::memcpy(buffer, data, size);
    return document.load_buffer_inplace_own(buffer, size, kStoreParseOptions);
}

}  // namespace

FuzzWorkspace& FuzzWorkspace::Get() {
    static FuzzWorkspace workspace;
    return workspace;
}

FuzzWorkspace::FuzzWorkspace() {
    const fs::path scratch = ScratchFolder();
    RemoveOrphans(scratch);
    std::string pattern = (scratch / (std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) Fail("cannot make the workspace folder");
    m_path = pattern;
    fs::create_directories(DeviceFolder());
    fs::current_path(m_path);
    std::atexit(RemoveWorkspace);
}

fs::path FuzzWorkspace::DeviceFolder() const {
    char name[32];
    std::snprintf(name, sizeof name, "VID%.4x_PID%.4x", unsigned(kVendor), unsigned(kProduct));
    return m_path / "Database" / name;
}

void FuzzWorkspace::Write(const fs::path& relative, const uint8_t* data, size_t size) const {
    const fs::path path = m_path / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) Fail("cannot write the fuzzed file");
}

bool IsWellFormed(const uint8_t* data, size_t size) {
    pugi::xml_document document;
    return LoadsAsTheStore(document, data, size) && document.document_element();
}

bool LoadsAsTheStoreReads(pugi::xml_document& document, const std::filesystem::path& file) {
    const auto bytes = orvane::ReadWholeFile(file, std::numeric_limits<uintmax_t>::max());
    return bytes && LoadsAsTheStore(document, reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace orvane::fuzz
