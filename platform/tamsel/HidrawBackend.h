#pragma once

#include <cstdint>

#include "ReportBackend.h"

struct hid_device_;

namespace orvane::tamsel {

// Real mice through hidapi's hidraw backend. Of a mouse's interfaces it uses the
// one whose report descriptor declares feature report 5, keeps it open between
// calls and opens it again after a failure.
class HidrawBackend : public ReportBackend {
public:
    HidrawBackend();
    ~HidrawBackend() override;

    bool Exists(uint16_t vendorId, uint16_t productId) override;
    bool SetReport(uint16_t vendorId, uint16_t productId, const uint8_t* report8) override;
    bool GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report8) override;

private:
    bool Open(uint16_t vendorId, uint16_t productId);
    void Close();
    void SayPermissionOnce(const char* path, uint16_t vendorId, uint16_t productId);

    hid_device_* m_device = nullptr;
    uint16_t m_vendorId = 0;
    uint16_t m_productId = 0;
    bool m_permissionSaid = false;
};

}  // namespace orvane::tamsel
