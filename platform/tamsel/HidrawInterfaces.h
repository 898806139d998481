#pragma once

#include "MouseInterfaces.h"

namespace orvane::tamsel {

// Real mice as hidapi enumerates their hidraw nodes. A mouse may show several
// interfaces under the same identifiers (a boot mouse, a keyboard for its
// macros, a vendor interface); the configuration report travels on the one
// whose report descriptor declares feature report 5.
class HidrawInterfaces : public MouseInterfaces {
public:
    HidrawInterfaces();
    ~HidrawInterfaces() override;
    HidrawInterfaces(const HidrawInterfaces&) = delete;
    HidrawInterfaces& operator=(const HidrawInterfaces&) = delete;

    bool Exists(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<FeatureNode> OpenConfigurationInterface(uint16_t vendorId, uint16_t productId) override;

private:
    void SayPermissionOnce(const char* path, uint16_t vendorId, uint16_t productId);

    bool m_permissionSaid = false;
};

}  // namespace orvane::tamsel
