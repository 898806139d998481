#include "HidrawNode.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane::tamsel {

namespace {

constexpr size_t kReportBytes = 8;

}  // namespace

ReportOutcome OutcomeOfFailure(int error) {
    // hidraw answers ENODEV when the device behind the node has gone, before it
    // hands the report on; every other answer may come after the mouse had it
    return error == ENODEV ? ReportOutcome::NodeGone : ReportOutcome::Failed;
}

HidrawNode::~HidrawNode() { ::close(m_fd); }

ReportOutcome HidrawNode::SetFeature(const uint8_t* report8) {
    unsigned char report[kReportBytes];
    std::memcpy(report, report8, kReportBytes);
    if (::ioctl(m_fd, HIDIOCSFEATURE(kReportBytes), report) < 0) return OutcomeOfFailure(errno);
    return ReportOutcome::Done;
}

ReportOutcome HidrawNode::GetFeature(uint8_t* report8) {
    unsigned char answer[kReportBytes] = {report8[0]};
    const int got = ::ioctl(m_fd, HIDIOCGFEATURE(kReportBytes), answer);
    if (got < 0) return OutcomeOfFailure(errno);
    // an answer without even its report identifier is no answer
    if (got < 1) return ReportOutcome::Failed;
    std::memcpy(report8, answer, kReportBytes);
    return ReportOutcome::Done;
}

}  // namespace orvane::tamsel
