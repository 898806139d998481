#include "FirmwareFile.h"

#include <cstring>
#include <optional>

namespace orvane {
namespace {

// fgets with this buffer hands over at most 99 characters; a longer line arrives
// in pieces and every piece is read as a line of its own.
constexpr int kPieceBuffer = 100;
constexpr int kAddressAt = 4;
constexpr int kPayloadAt = 8;
constexpr uint32_t kLastAddress = 0xFFFF;

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

// Value of `digits` hexadecimal digits at `at`, or nothing when the line is too
// short there or holds another character.
std::optional<uint32_t> HexField(std::string_view line, size_t at, size_t digits) {
    if (line.size() < at + digits) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
        auto digit = HexDigit(line[at + i]);
        if (!digit) return std::nullopt;
        value = value * 16 + uint32_t(*digit);
    }
    return value;
}

// An address field with any character that is not a hexadecimal digit counts as 0.
int AddressField(std::string_view line) { return int(HexField(line, kAddressAt, 4).value_or(0)); }

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = HexDigit(a[i]), y = HexDigit(b[i]);
        if (x && y ? *x != *y : a[i] != b[i]) return false;
    }
    return true;
}

bool HeaderNamesModel(std::string_view line, const std::string& modelText) {
    if (line.size() < kPayloadAt + modelText.size()) return false;
    return SameTextIgnoringCase(line.substr(kPayloadAt, modelText.size()), modelText);
}

// Stores a data record. Its byte count covers the two address bytes and the
// checksum byte besides the data.
bool StoreDataRecord(std::string_view line, FirmwareImage& image) {
    auto count = HexField(line, 2, 2);
    if (!count) return false;
    if (*count <= 3) return true;
    const uint32_t dataBytes = *count - 3;
    const uint32_t address = uint32_t(AddressField(line));
    if (address + dataBytes - 1 > kLastAddress) return false;
    uint8_t data[255];
    for (uint32_t i = 0; i < dataBytes; ++i) {
        auto byte = HexField(line, kPayloadAt + 2 * i, 2);
        if (!byte) return false;
        data[i] = uint8_t(*byte);
    }
    for (uint32_t i = 0; i < dataBytes; ++i) {
        image.bytes[address + i] = data[i];
        image.blockMap[(address + i) / kFirmwareBlockBytes] = kBlockUsed;
    }
    return true;
}

std::string_view WithoutLineEnd(const char* piece) {
    std::string_view line(piece);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// The checksum byte makes the bytes from start to position sum to 0xAA.
void SetFirmwareChecksum(FirmwareImage& image) {
    const int start = image.checksumStart, position = image.checksumPosition;
    unsigned sum = 0;
    for (int a = start; a < position; ++a) sum += image.bytes[size_t(a)];
    image.bytes[size_t(position)] = uint8_t(0u - sum - 0x56u);
    image.blockMap[size_t(position) / kFirmwareBlockBytes] = kBlockUsed;
}

int ParseLines(FirmwareImage& image, std::FILE* file, const std::string& modelText) {
    char piece[kPieceBuffer];
    while (std::fgets(piece, sizeof piece, file)) {
        const std::string_view line = WithoutLineEnd(piece);
        if (line.size() < 2) continue;
        switch (line[1]) {
            case '0':
                if (!HeaderNamesModel(line, modelText)) return kFirmwareFormatError;
                image.checksumStart = AddressField(line);
                break;
            case '9':
                image.checksumPosition = AddressField(line);
                break;
            case '1':
                if (!StoreDataRecord(line, image)) return kFirmwareFormatError;
                break;
            default:
                break;
        }
    }
    // without a single data byte the download would erase the mouse's firmware and
    // write nothing but a checksum byte
    if (image.UsedBlockCount() == 0) return kFirmwareFormatError;
    SetFirmwareChecksum(image);
    return kFirmwareRead;
}

}  // namespace

std::string FirmwareModelText(std::u16string_view modelName) {
    std::string text;
    char digits[8];
    for (char16_t c : modelName) {
        std::snprintf(digits, sizeof digits, "%02X", unsigned(c));
        text += digits;
    }
    return text.substr(0, 2 * modelName.size());
}

int ParseFirmwareFile(FirmwareImage& image, std::FILE* file, std::u16string_view modelName) {
    const int outcome = ParseLines(image, file, FirmwareModelText(modelName));
    std::fclose(file);
    return outcome;
}

int LoadFirmwareFile(const std::filesystem::path& path, std::u16string_view modelName, FirmwareImage& image) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) return kFirmwareOpenError;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return kFirmwareOpenError;
    return ParseFirmwareFile(image, file, modelName);
}

}  // namespace orvane
