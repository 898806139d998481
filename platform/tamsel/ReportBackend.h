#pragma once

#include <cstdint>

namespace orvane::tamsel {

// Where the library's three calls go: real mice or the virtual one. Each call
// takes an 8-byte report buffer whose byte 0 is the report identifier.
class ReportBackend {
public:
    virtual ~ReportBackend() = default;
    virtual bool Exists(uint16_t vendorId, uint16_t productId) = 0;
    virtual bool SetReport(uint16_t vendorId, uint16_t productId, const uint8_t* report8) = 0;
    virtual bool GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report8) = 0;
};

}  // namespace orvane::tamsel
