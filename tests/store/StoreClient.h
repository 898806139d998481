// Test support: the store library as a client sees it (dlopen of libCaspel.so
// from the program folder, the two factories, the virtual operations), and base
// folders to run it in.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OrvaneRecords.h"

namespace storetest {

inline constexpr uint16_t kVendor = 0x1209;
inline constexpr uint16_t kProduct = 0x0001;

// The library, loaded once per test process from $ORVANE_PROGRAM_DIR.
struct StoreLibrary {
    CreatePelmarFn createPelmar;
    CreateXmlFn createXml;
    static const StoreLibrary& Get();
};

std::unique_ptr<Pelmar> MakePelmar(uint16_t vendorId = kVendor, uint16_t productId = kProduct);
std::unique_ptr<XmlRW> MakeXml(const std::u16string& relativePath);

// A fresh temporary folder made the current directory for the object's life.
class BaseFolder {
public:
    BaseFolder();
    ~BaseFolder();
    BaseFolder(const BaseFolder&) = delete;
    BaseFolder& operator=(const BaseFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // "Database/VIDvvvv_PIDpppp" below the base folder.
    std::filesystem::path DeviceFolder(uint16_t vendorId = kVendor, uint16_t productId = kProduct) const;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);
// Every entry below `folder`, with file contents, for checking that nothing changed.
std::string Snapshot(const std::filesystem::path& folder);

// A profile file of `profiles` profiles with `buttons` buttons of `steps` steps,
// every element carrying its attributes; `lead` is the root's first child, before
// the device header.
std::string ProfileXml(int profiles, int buttons, int steps, const std::string& lead = "<!-- factory -->");

// A description of the given counts, as the profile operations read it.
orvane::DeviceDescription Shape(int profiles, int buttons);

// An image of the given shape followed by guard bytes that no operation may touch.
class GuardedImage {
public:
    GuardedImage(int profiles, int buttons, uint8_t fill = 0);
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_size; }
    bool GuardIntact() const;
    orvane::DeviceHeader& Header() { return *orvane::DeviceHeaderOf(Data()); }
    orvane::ProfileHeader& Profile(int p) { return *orvane::ProfileHeaderOf(Data(), m_buttons, p); }
    orvane::ButtonHeader& Button(int p, int b) { return *orvane::ButtonHeaderOf(Data(), m_buttons, p, b); }
    bool SameImageAs(const GuardedImage& other) const;

private:
    int m_buttons;
    size_t m_size;
    std::vector<uint8_t> m_bytes;
};

std::u16string Wide(const std::string& ascii);
std::string Narrow(const std::u16string& text);

// The names of a listing, up to its ending empty slot.
std::vector<std::string> Names(const std::vector<char16_t>& slots);

}  // namespace storetest
