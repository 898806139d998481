#pragma once

#include "FeatureNode.h"

namespace orvane::tamsel {

// A hidraw device node opened for feature reports. The library makes the two
// ioctls itself rather than through hidapi, because whether a call may be
// repeated rests on the kernel's exact answer, which hidapi passes on as text.
class HidrawNode : public FeatureNode {
public:
    // Takes over an open descriptor of /dev/hidrawN.
    explicit HidrawNode(int fd) : m_fd(fd) {}
    ~HidrawNode() override;
    HidrawNode(const HidrawNode&) = delete;
    HidrawNode& operator=(const HidrawNode&) = delete;

    ReportOutcome SetFeature(const uint8_t* report8) override;
    ReportOutcome GetFeature(uint8_t* report8) override;

private:
    int m_fd;
};

// What a failed feature-report ioctl's errno says.
ReportOutcome OutcomeOfFailure(int error);

}  // namespace orvane::tamsel
