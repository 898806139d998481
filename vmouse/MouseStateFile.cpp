/*
 * Keeps the mouse's state as text: a fixed first line, then one record a line, each starting with
 * a key. Load collects all records in local variables and touches the mouse only after the last
 * line has parsed, so a bad file leaves it as it was. Save writes the same keys and number formats
 * that Load reads, so a change to one side must be matched in the other.
 */
#include "MouseStateFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "HexText.h"
#include "VirtualMouse.h"

namespace orvane {

namespace {

// Load compares the whole first line with this, so even a trailing space makes the file
// unreadable.
constexpr std::string_view kMagic = "vmouse-state 1";

// A missing word stays an empty string, which ParseHexNumber refuses, so a short line needs no
// separate check.
std::optional<DeviceAddress> ReadIds(std::istringstream& in) {
    std::string v, p;
    in >> v >> p;
    const auto vendor = ParseHexNumber(v, 4, 0xFFFF);
    const auto product = ParseHexNumber(p, 4, 0xFFFF);
    if (!vendor || !product) return std::nullopt;
    return DeviceAddress{uint16_t(*vendor), uint16_t(*product)};
}

// Writes the form ReadIds takes: vendor 0x1209 and product 1 become "1209 0001", split by a space
// rather than the colon used in the socket replies.
std::string IdsText(DeviceAddress a) {
    const uint8_t bytes[4] = {uint8_t(a.vendor >> 8), uint8_t(a.vendor), uint8_t(a.product >> 8),
                              uint8_t(a.product)};
    return ToHex(bytes, 2) + " " + ToHex(bytes + 2, 2);
}

}  // namespace

bool MouseStateFile::Load(VirtualMouse& mouse, std::string& error) const {
    std::ifstream file(m_path);
    if (!file) {
        // Tells a first run, with no file yet, from a file that exists but cannot be opened.
        if (!std::filesystem::exists(m_path)) return true;
        error = "cannot read " + m_path.string();
        return false;
    }
    std::string line;
    if (!std::getline(file, line) || line != kMagic) {
        error = m_path.string() + " is not a vmouse state file";
        return false;
    }
    // Starting from the mouse's present values lets a file without some of these records leave
    // them unchanged.
    VirtualMouse::Identity identity = mouse.Ids();
    int active = mouse.ActiveProfile();
    std::vector<std::pair<int, VirtualMouse::Page>> pages;
    std::vector<std::pair<int, std::array<uint8_t, kFirmwareBlockBytes>>> firmware;
    int number = 1;
    while (std::getline(file, line)) {
        ++number;
        std::istringstream in(line);
        std::string key;
        in >> key;
        bool ok = true;
        if (key == "ids" || key == "loader-ids") {
            const auto ids = ReadIds(in);
            ok = ids.has_value();
            if (ok) (key == "ids" ? identity.ids : identity.loaderIds) = *ids;
        } else if (key == "versions") {
            std::string hw, fw;
            in >> hw >> fw;
            const auto h = ParseHexNumber(hw, 2, 0xFF);
            const auto f = ParseHexNumber(fw, 2, 0xFF);
            ok = h && f;
            if (ok) identity.hardwareVersion = uint8_t(*h), identity.firmwareVersion = uint8_t(*f);
        } else if (key == "active") {
            std::string a;
            in >> a;
            const auto value = ParseDecimal(a, 255);
            ok = value.has_value();
            if (ok) active = *value;
        } else if (key == "page") {
            std::string n, hex;
            in >> n >> hex;
            const auto page = ParseDecimal(n, 255);
            VirtualMouse::Page bytes{};
            // The hex must fill the page exactly; a shorter or longer text fails the whole load.
            ok = page && FromHex(hex, bytes.data(), bytes.size());
            if (ok) pages.emplace_back(*page, bytes);
        } else if (key == "firmware") {
            std::string n, hex;
            in >> n >> hex;
            const auto block = ParseDecimal(n, int(kFirmwareBlocks) - 1);
            std::array<uint8_t, kFirmwareBlockBytes> bytes{};
            ok = block && FromHex(hex, bytes.data(), bytes.size());
            if (ok) firmware.emplace_back(*block, bytes);
        } else {
            // A blank line yields an empty key and is accepted, while an unknown key is an error.
            ok = key.empty();
        }
        if (!ok) {
            error = m_path.string() + ":" + std::to_string(number) + ": unreadable line";
            return false;
        }
    }
    mouse.SetIdentity(identity);
    mouse.SetActiveProfile(active);
    for (const auto& [page, bytes] : pages) mouse.StorePage(page, bytes);
    // Block n goes to byte n * kFirmwareBlockBytes. Only blocks listed in the file are stored;
    // Load does nothing to the others.
    for (const auto& [block, bytes] : firmware)
        mouse.Loader().StoreFirmware(size_t(block) * kFirmwareBlockBytes, bytes.data(), bytes.size());
    return true;
}

bool MouseStateFile::Save(const VirtualMouse& mouse) const {
    // The temporary file sits beside the real one, since a rename cannot cross file systems.
    const std::filesystem::path temporary = m_path.string() + ".tmp";
    {
        // The enclosing braces close the stream before the rename below.
        std::ofstream out(temporary, std::ios::trunc);
        const auto& ids = mouse.Ids();
        out << kMagic << "\n";
        out << "ids " << IdsText(ids.ids) << "\n";
        out << "loader-ids " << IdsText(ids.loaderIds) << "\n";
        out << "versions " << ToHex(&ids.hardwareVersion, 1) << " " << ToHex(&ids.firmwareVersion, 1) << "\n";
        out << "active " << mouse.ActiveProfile() << "\n";
        for (const auto& [page, bytes] : mouse.Pages())
            out << "page " << page << " " << ToHex(bytes.data(), bytes.size()) << "\n";
        // erased blocks (all 0xFF) are left out
        const uint8_t* memory = mouse.Loader().Firmware().data();
        for (size_t block = 0; block < kFirmwareBlocks; ++block) {
            const uint8_t* bytes = memory + block * kFirmwareBlockBytes;
            if (std::all_of(bytes, bytes + kFirmwareBlockBytes, [](uint8_t b) { return b == 0xFF; })) continue;
            out << "firmware " << block << " " << ToHex(bytes, kFirmwareBlockBytes) << "\n";
        }
        // Flushing pushes buffered text out now, so a full disk shows in the stream's state. A
        // failed open is caught here too, and either way the previous state file is not replaced.
        out.flush();
        if (!out) return false;
    }
    std::error_code failed;
    // The error_code form reports failure through the return value instead of throwing.
    std::filesystem::rename(temporary, m_path, failed);
    return !failed;
}

}  // namespace orvane
