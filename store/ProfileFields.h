// The attributes of a profile file and the image fields they carry: the one
// description that the loader (ProfileFile) and the template filler
// (ProfileTemplate) both work from. Each element kind has its table; a field
// is placed by its offset in the element's record of the image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "OrvaneRecords.h"

namespace caspel {

enum class FieldFormat : uint8_t {
    Hex,        // "0x%x": no leading zeros
    TwoDigits,  // "0x%.2x": at least two digits
    Bytes,      // reserved bytes as text, written only: empty when all are zero
};

struct ProfileField {
    std::string_view attribute;
    uint8_t offset;  // in the element's record
    uint8_t width;   // 1 or 2 for numbers (little-endian), the byte count for Bytes
    FieldFormat format;
};

inline constexpr std::string_view kDeviceHeaderElement = "DeviceHeader";
inline constexpr std::string_view kProfileHeaderElement = "HardWareDesc";
inline constexpr std::string_view kButtonListElement = "Buttons";

// The "DeviceHeader" element: the image's DeviceHeader.
inline constexpr ProfileField kDeviceHeaderFields[] = {
    {"VendorID", offsetof(orvane::DeviceHeader, VendorID), 2, FieldFormat::Hex},
    {"ProductID", offsetof(orvane::DeviceHeader, ProductID), 2, FieldFormat::Hex},
    {"FirmwareVer", offsetof(orvane::DeviceHeader, FirmwareVer), 1, FieldFormat::Hex},
    {"HardwareVer", offsetof(orvane::DeviceHeader, HardwareVer), 1, FieldFormat::Hex},
    {"Dummy", offsetof(orvane::DeviceHeader, Dummy), sizeof orvane::DeviceHeader::Dummy, FieldFormat::Bytes},
};

// A profile's "HardWareDesc" element: its ProfileHeader.
inline constexpr ProfileField kProfileHeaderFields[] = {
    {"ProfileIndex", offsetof(orvane::ProfileHeader, ProfileIndex), 1, FieldFormat::Hex},
    {"DPI", offsetof(orvane::ProfileHeader, DPI), 1, FieldFormat::Hex},
    {"SensorPollRate", offsetof(orvane::ProfileHeader, SensorPollRate), 1, FieldFormat::Hex},
    {"X_Rate", offsetof(orvane::ProfileHeader, X_Rate), 1, FieldFormat::Hex},
    {"Y_Rate", offsetof(orvane::ProfileHeader, Y_Rate), 1, FieldFormat::Hex},
    {"Dummy", offsetof(orvane::ProfileHeader, Dummy), sizeof orvane::ProfileHeader::Dummy,
     FieldFormat::Bytes},
};

// A button element (any name): its ButtonHeader without the steps.
inline constexpr ProfileField kButtonFields[] = {
    {"BtnIndex", offsetof(orvane::ButtonHeader, BtnIndex), 1, FieldFormat::Hex},
    {"FunID", offsetof(orvane::ButtonHeader, FunID), 1, FieldFormat::Hex},
    {"FunExt", offsetof(orvane::ButtonHeader, FunExt), 1, FieldFormat::Hex},
    {"ButtonSize", offsetof(orvane::ButtonHeader, ButtonSize), 1, FieldFormat::Hex},
};

// A step element (any name) inside a button element: one UsageRecord.
inline constexpr ProfileField kStepFields[] = {
    {"UsageID", offsetof(orvane::UsageRecord, UsageID), 1, FieldFormat::TwoDigits},
    {"Usage", offsetof(orvane::UsageRecord, Usage), 1, FieldFormat::TwoDigits},
    {"MiniSec", offsetof(orvane::UsageRecord, MiniSec), 2, FieldFormat::TwoDigits},
};

// The attribute names of a table, in its order, for the node's name lookups.
template <size_t N>
constexpr std::array<std::string_view, N> AttributeNames(const ProfileField (&fields)[N]) {
    std::array<std::string_view, N> names{};
    for (size_t i = 0; i < N; ++i) names[i] = fields[i].attribute;
    return names;
}

}  // namespace caspel
