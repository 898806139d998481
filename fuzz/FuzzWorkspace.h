// A fuzz target's own program folder: a fresh temporary folder made the current
// directory for the whole run, since the store finds every file from there.
// Corpus folders must therefore be given to a target as absolute paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

namespace orvane::fuzz {

inline constexpr uint16_t kVendor = 0x1209;
inline constexpr uint16_t kProduct = 0x0001;

class FuzzWorkspace {
public:
    // The one workspace of the process, made on first use and removed at exit.
    static FuzzWorkspace& Get();

    // "Database/VIDvvvv_PIDpppp" of the fuzzed model, below the workspace.
    std::filesystem::path DeviceFolder() const;
    // Replaces the file at `relative` (below the workspace) with the bytes.
    void Write(const std::filesystem::path& relative, const uint8_t* data, size_t size) const;
    const std::filesystem::path& Path() const { return m_path; }

private:
    FuzzWorkspace();
    std::filesystem::path m_path;
};

// Whether the bytes load as an XML document with a root element, as the store's
// document layer loads files.
bool IsWellFormed(const uint8_t* data, size_t size);
// Parses `document` from the file as the store reads its files (comments, processing
// instructions and declarations kept), so a check agrees with the store on what loads.
bool LoadsAsTheStoreReads(pugi::xml_document& document, const std::filesystem::path& file);

// Stops the run so the fuzzer keeps the input that broke `what`.
[[noreturn]] void Fail(const char* what);

}  // namespace orvane::fuzz
