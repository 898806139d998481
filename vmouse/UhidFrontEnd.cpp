#include "UhidFrontEnd.h"

#include <poll.h>

#include <cstdio>

#include "MouseProtocol.h"
#include "VirtualMouseServer.h"

namespace orvane {

namespace {

// One application collection (usage page 0x0008, usage 0x00EE) holding the
// configuration feature report 5 and the notification input report 7, each
// the report identifier plus seven bytes. The field usages are ones no kernel
// input driver maps, so the kernel makes only the hidraw node of it.
// clang-format off
constexpr uint8_t kReportDescriptor[] = {
    0x06, 0x08, 0x00,  // usage page 0x0008
    0x09, 0xEE,        // usage 0x00EE
    0xA1, 0x01,        // collection (application)
    0x15, 0x00,        //   logical minimum 0
    0x26, 0xFF, 0x00,  //   logical maximum 255
    0x75, 0x08,        //   report size 8 bits
    0x95, 0x07,        //   report count 7
    0x85, kReportId,   //   report identifier 5
    0x09, 0xF0,        //   usage 0xF0
    0xB1, 0x02,        //   feature (data, variable, absolute)
    0x85, kInputReportId,  //   report identifier 7
    0x09, 0xF1,        //   usage 0xF1
    0x81, 0x02,        //   input (data, variable, absolute)
    0xC0,              // end collection
};
// clang-format on

// A restarting mouse stays off the bus this long, as a real one does while
// its USB connection is torn down and enumerated again.
constexpr auto kRestartAbsence = std::chrono::milliseconds(500);
// A mouse leaves the bus only this long after its last report, as a real one
// finishes the transfer that restarts it first: the kernel reports a request
// as failed when the device is gone before the caller has woken to its answer.
constexpr auto kLeaveAfterReport = std::chrono::milliseconds(200);
constexpr int kPollMs = 50;

}  // namespace

UhidFrontEnd::UhidFrontEnd(VirtualMouseServer& server) : m_server(server) {}

UhidFrontEnd::~UhidFrontEnd() { Stop(); }

bool UhidFrontEnd::Start(std::string& error) {
    if (!m_device.Open(error)) return false;
    m_server.Inspect([this](VirtualMouse& mouse) {
        mouse.SetInputSink([this](DeviceAddress, const Report& report) { m_device.SendInput(report); });
    });
    FollowMouse();
    m_thread = std::thread([this] { Run(); });
    return true;
}

void UhidFrontEnd::Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    m_thread.join();
    m_server.Inspect([](VirtualMouse& mouse) { mouse.SetInputSink({}); });
    m_device.Destroy();
}

void UhidFrontEnd::Run() {
    const UhidDevice::GetFeature get = [this](std::vector<uint8_t>& report) { return GetFeature(report); };
    const UhidDevice::SetFeature set = [this](std::span<const uint8_t> report) { return SetFeature(report); };
    while (!m_stop) {
        pollfd fd{m_device.Fd(), POLLIN, 0};
        const int ready = ::poll(&fd, 1, kPollMs);
        if (ready > 0 && !m_device.HandleEvent(get, set)) {
            std::perror("vmouse: uhid");
            return;
        }
        FollowMouse();
    }
}

void UhidFrontEnd::FollowMouse() {
    // on the bus means answering under the identifiers it currently has
    const std::optional<DeviceAddress> wanted = m_server.Inspect([](VirtualMouse& mouse) {
        const DeviceAddress ids = mouse.BusIds();
        return mouse.Exists(ids) ? std::optional(ids) : std::nullopt;
    });
    if (wanted == m_onBusAs) return;
    if (m_onBusAs && Clock::now() - m_lastReport < kLeaveAfterReport) return;
    if (m_onBusAs) {
        m_device.Destroy();
        m_onBusAs.reset();
        m_goneSince = Clock::now();
    }
    if (!wanted || (m_goneSince && Clock::now() - *m_goneSince < kRestartAbsence)) return;
    std::string error;
    if (!m_device.Create({"Orvane virtual mouse", wanted->vendor, wanted->product}, kReportDescriptor,
                         error)) {
        std::fprintf(stderr, "vmouse: %s\n", error.c_str());
        return;
    }
    m_onBusAs = wanted;
}

bool UhidFrontEnd::GetFeature(std::vector<uint8_t>& report) {
    m_lastReport = Clock::now();
    if (!m_onBusAs || report.empty() || report[0] != kReportId) return false;
    Report answer{kReportId};
    const DeviceAddress ids = *m_onBusAs;
    if (!m_server.Inspect([&](VirtualMouse& mouse) { return mouse.Get(ids, answer); })) return false;
    report.assign(answer.begin(), answer.end());
    return true;
}

bool UhidFrontEnd::SetFeature(std::span<const uint8_t> report) {
    m_lastReport = Clock::now();
    Report taken{};
    if (!m_onBusAs || report.size() != taken.size()) return false;
    std::copy(report.begin(), report.end(), taken.begin());
    const DeviceAddress ids = *m_onBusAs;
    return m_server.Inspect([&](VirtualMouse& mouse) { return mouse.Set(ids, taken); });
}

}  // namespace orvane
