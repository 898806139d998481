/*
 * Gives the tests their access to the store library and their scratch data. The first request for
 * a store or XML object loads the library, and later requests reuse its two factory pointers. A
 * BaseFolder must exist before files are read or written by relative path, and because it changes
 * the current directory of the whole process, nested ones must end in reverse order. The remaining
 * helpers build profile text and images and turn results into strings that are easy to compare.
 */
#include "StoreClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace storetest {
namespace fs = std::filesystem;

// Differs from the default fill of 0, so stray zeros written past an image show up.
constexpr uint8_t kGuardByte = 0xA5;
constexpr size_t kGuardBytes = 256;

// The static is set up once, even with several threads; if the setup throws, the next call tries
// again. The handle is not closed, so the code behind the created objects stays loaded until the
// process ends.
const StoreLibrary& StoreLibrary::Get() {
    static const StoreLibrary library = [] {
        const char* folder = std::getenv("ORVANE_PROGRAM_DIR");
        if (!folder) throw std::runtime_error("ORVANE_PROGRAM_DIR is not set");
        const std::string path = std::string(folder) + "/libCaspel.so";
        // RTLD_NOW makes an unresolved function fail here instead of at its first call.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(dlerror());
        return StoreLibrary{reinterpret_cast<CreatePelmarFn>(dlsym(handle, "CreatePelmarClassInstance")),
                            reinterpret_cast<CreateXmlFn>(dlsym(handle, "CreateXmlClassInstance"))};
    }();
    return library;
}

// The caller owns the object, which the unique_ptr destroys with plain delete.
std::unique_ptr<Pelmar> MakePelmar(uint16_t vendorId, uint16_t productId) {
    return std::unique_ptr<Pelmar>(StoreLibrary::Get().createPelmar(vendorId, productId));
}

std::unique_ptr<XmlRW> MakeXml(const std::u16string& relativePath) {
    return std::unique_ptr<XmlRW>(StoreLibrary::Get().createXml(relativePath.c_str()));
}

BaseFolder::BaseFolder() : m_previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "caspel-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    fs::current_path(m_path);
}

BaseFolder::~BaseFolder() {
    // Leaves the folder before deleting it, so the process is not left in a directory that no
    // longer exists.
    fs::current_path(m_previous);
    std::error_code ignored;
    // Removal needs write access to the folder, which a test may have taken away. Errors go to
    // ignored because a destructor must not throw.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

fs::path BaseFolder::DeviceFolder(uint16_t vendorId, uint16_t productId) const {
    char name[32];
    std::snprintf(name, sizeof name, "VID%.4x_PID%.4x", unsigned(vendorId), unsigned(productId));
    return m_path / "Database" / name;
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file reads as an empty string, just like an empty one.
std::string ReadText(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

std::string Snapshot(const fs::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().lexically_relative(folder).string();
        if (entry.is_regular_file()) line += "=" + ReadText(entry.path());
        entries.push_back(line);
    }
    // Directory iteration has no fixed order, so without the sort two snapshots of the same folder
    // could differ.
    std::sort(entries.begin(), entries.end());
    std::string all;
    for (const auto& e : entries) all += e + "\n";
    return all;
}

// Profile elements are numbered from 1, so two profiles give Profile1 and Profile2. With steps at
// 0 each Key is empty.
std::string ProfileXml(int profiles, int buttons, int steps, const std::string& lead) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n<Config>" + lead +
        "<DeviceHeader VendorID=\"0x1209\" ProductID=\"0x1\" FirmwareVer=\"0x1\" HardwareVer=\"0x1\" "
        "Dummy=\"\"/>\n";
    for (int p = 1; p <= profiles; ++p) {
        xml += "<Profile" + std::to_string(p) +
               "><HardWareDesc ProfileIndex=\"0x0\" DPI=\"0x0\" SensorPollRate=\"0x0\" X_Rate=\"0x8\" "
               "Y_Rate=\"0x8\" Dummy=\"\"/>\n<Buttons>\n";
        for (int b = 1; b <= buttons; ++b) {
            xml += "<Key BtnIndex=\"0x0\" FunID=\"0x0\" FunExt=\"0x0\" ButtonSize=\"0x0\">";
            for (int s = 0; s < steps; ++s) xml += "<Step UsageID=\"0x00\" Usage=\"0x00\" MiniSec=\"0x00\"/>";
            xml += "</Key>\n";
        }
        xml += "</Buttons></Profile" + std::to_string(p) + ">\n";
    }
    return xml + "</Config>\n";
}

orvane::DeviceDescription Shape(int profiles, int buttons) {
    orvane::DeviceDescription description{};
    description.ProfileNum = profiles;
    description.ButtonNum = buttons;
    return description;
}

// m_bytes is sized from m_size, so m_size must stay declared before it. The fill covers the whole
// buffer first, then the tail is overwritten with guard bytes.
GuardedImage::GuardedImage(int profiles, int buttons, uint8_t fill)
    : m_buttons(buttons), m_size(orvane::ImageSize(profiles, buttons)), m_bytes(m_size + kGuardBytes, fill) {
    std::fill(m_bytes.begin() + long(m_size), m_bytes.end(), kGuardByte);
}

bool GuardedImage::GuardIntact() const {
    return std::all_of(m_bytes.begin() + long(m_size), m_bytes.end(),
                       [](uint8_t b) { return b == kGuardByte; });
}

// Compares the image bytes only, not the guard. The size check comes first so that the shorter
// buffer is not overrun.
bool GuardedImage::SameImageAs(const GuardedImage& other) const {
    return m_size == other.m_size &&
           std::equal(m_bytes.begin(), m_bytes.begin() + long(m_size), other.m_bytes.begin());
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Works per UTF-16 unit, so a character outside the basic plane becomes two question marks.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

// Names start at fixed intervals of kNameSlotChars, and each must end with a zero for Narrow to
// stop.
std::vector<std::string> Names(const std::vector<char16_t>& slots) {
    std::vector<std::string> names;
    for (size_t at = 0; at < slots.size() && slots[at] != 0; at += orvane::kNameSlotChars) {
        names.push_back(Narrow(slots.data() + at));
    }
    return names;
}

}  // namespace storetest
