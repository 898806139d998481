#include "UhidFrontEnd.h"

#include <poll.h>

#include <cstdio>

#include "MouseProtocol.h"
#include "VirtualMouseServer.h"

namespace orvane {

namespace {

// A restarting mouse stays off the bus this long, as a real one does while
// its USB connection is torn down and enumerated again.
constexpr auto kRestartAbsence = std::chrono::milliseconds(500);
// A mouse leaves the bus only this long after its last report, as a real one
// finishes the transfer that restarts it first: the kernel reports a request
// as failed when the device is gone before the caller has woken to its answer.
constexpr auto kLeaveAfterReport = std::chrono::milliseconds(200);
constexpr int kPollMs = 50;

}  // namespace

UhidFrontEnd::UhidFrontEnd(VirtualMouseServer& server, std::span<const UhidInterface> interfaces)
    : m_server(server), m_interfaces(interfaces) {
    for (const UhidInterface& interface : m_interfaces) {
        m_devices.push_back(std::make_unique<UhidDevice>());
        if (interface.carriesConfiguration) m_configuration = m_devices.back().get();
    }
}

UhidFrontEnd::~UhidFrontEnd() { Stop(); }

bool UhidFrontEnd::Start(std::string& error) {
    for (const auto& device : m_devices)
        if (!device->Open(error)) return false;
    m_server.Inspect([this](VirtualMouse& mouse) {
        mouse.SetInputSink(
            [this](DeviceAddress, const Report& report) { m_configuration->SendInput(report); });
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
    for (const auto& device : m_devices) device->Destroy();
}

void UhidFrontEnd::Run() {
    const UhidDevice::GetFeature get = [this](std::vector<uint8_t>& report) { return GetFeature(report); };
    const UhidDevice::SetFeature set = [this](std::span<const uint8_t> report) { return SetFeature(report); };
    const UhidDevice::GetFeature refuseGet = [](std::vector<uint8_t>&) { return false; };
    const UhidDevice::SetFeature refuseSet = [](std::span<const uint8_t>) { return false; };
    std::vector<pollfd> fds;
    for (const auto& device : m_devices) fds.push_back({device->Fd(), POLLIN, 0});
    while (!m_stop) {
        if (::poll(fds.data(), fds.size(), kPollMs) > 0) {
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                UhidDevice& device = *m_devices[i];
                const bool configuration = &device == m_configuration;
                if (!device.HandleEvent(configuration ? get : refuseGet, configuration ? set : refuseSet)) {
                    std::perror("vmouse: uhid");
                    return;
                }
            }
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
        for (const auto& device : m_devices) device->Destroy();
        m_onBusAs.reset();
        m_goneSince = Clock::now();
    }
    if (!wanted || (m_goneSince && Clock::now() - *m_goneSince < kRestartAbsence)) return;
    // in the order a USB mouse enumerates its interfaces
    for (size_t i = 0; i < m_devices.size(); ++i) {
        std::string error;
        if (!m_devices[i]->Create({"Orvane virtual mouse", wanted->vendor, wanted->product},
                                  m_interfaces[i].reportDescriptor, error)) {
            std::fprintf(stderr, "vmouse: %s\n", error.c_str());
            for (const auto& device : m_devices) device->Destroy();
            return;
        }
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
