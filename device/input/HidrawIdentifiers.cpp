/*
 * Finds a HID device's vendor and product in its uevent text, using a strict hexadecimal parser
 * that the virtual mouse's stream reader shares.
 */
#include "HidrawIdentifiers.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace orvane {

std::optional<unsigned long> HexNumber(const std::string& text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // strtoul alone would skip leading blanks and take a sign, so "-1" would pass; the first
    // character must be a digit itself.
    if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
    return value;
}

std::optional<DeviceAddress> HidrawIdentifiers(const std::string& sysNode) {
    std::ifstream uevent(sysNode + "/device/uevent");
    std::string line;
    while (std::getline(uevent, line)) {
        if (line.rfind("HID_ID=", 0) != 0) continue;
        const size_t vendorAt = line.find(':');
        // In "HID_ID=0003:00001209:00000001" the vendor 0x1209 lies between the two colons and the
        // product 1 after the second; 0003 is not read.
        const size_t productAt = vendorAt == std::string::npos ? vendorAt : line.find(':', vendorAt + 1);
        if (productAt == std::string::npos) return std::nullopt;
        const auto vendor = HexNumber(line.substr(vendorAt + 1, productAt - vendorAt - 1));
        const auto product = HexNumber(line.substr(productAt + 1));
        if (!vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) return std::nullopt;
        return DeviceAddress{uint16_t(*vendor), uint16_t(*product)};
    }
    return std::nullopt;
}

}  // namespace orvane
