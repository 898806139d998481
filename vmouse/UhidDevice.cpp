/*
 * Plays one HID device over a descriptor on /dev/uhid. Create announces the device, and Destroy
 * withdraws it but keeps the descriptor open, so one object can go on and off the bus repeatedly.
 * HandleEvent takes one kernel event per call, passes feature requests to the caller's handlers
 * and writes the reply back, while SendInput pushes reports the other way. m_created records
 * whether the device is announced.
 */
#include "UhidDevice.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

// An event goes out in a single write, so a short count is a failure just like an error. An
// interrupting signal is the one case that is retried.
bool WriteEvent(int fd, const uhid_event& event) {
    ssize_t written;
    do {
        written = ::write(fd, &event, sizeof event);
    } while (written < 0 && errno == EINTR);
    return written == ssize_t(sizeof event);
}

}  // namespace

UhidDevice::~UhidDevice() {
    Destroy();
    if (m_fd >= 0) ::close(m_fd);
}

bool UhidDevice::Open(std::string& error) {
    // Reopening would change the number behind Fd(), which UhidFrontEnd::Run reads once before its
    // poll loop.
    if (m_fd >= 0) return true;
    m_fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        error = std::string("cannot open /dev/uhid: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool UhidDevice::Create(const Identity& identity, std::span<const uint8_t> reportDescriptor,
                        std::string& error) {
    if (m_fd < 0 && !Open(error)) return false;
    // A uhid descriptor carries one device at a time, so a create would be rejected while the
    // earlier device stands.
    if (m_created) Destroy();
    uhid_event event{};
    event.type = UHID_CREATE2;
    auto& create = event.u.create2;
    if (reportDescriptor.size() > sizeof create.rd_data) {
        error = "report descriptor too long";
        return false;
    }
    // The copy stops one byte short of the field, and the zeroed event supplies the terminator.
    std::memcpy(create.name, identity.name.data(), std::min(identity.name.size(), sizeof create.name - 1));
    create.rd_size = uint16_t(reportDescriptor.size());
    std::memcpy(create.rd_data, reportDescriptor.data(), reportDescriptor.size());
    // announced as a USB device, so that programs enumerating USB mice find it
    create.bus = BUS_USB;
    create.vendor = identity.vendor;
    create.product = identity.product;
    if (!WriteEvent(m_fd, event)) {
        error = std::string("cannot create the uhid device: ") + std::strerror(errno);
        return false;
    }
    m_created = true;
    return true;
}

void UhidDevice::Destroy() {
    if (!m_created) return;
    uhid_event event{};
    event.type = UHID_DESTROY;
    WriteEvent(m_fd, event);
    m_created = false;
}

bool UhidDevice::SendInput(std::span<const uint8_t> report) {
    if (!m_created) return false;
    uhid_event event{};
    event.type = UHID_INPUT2;
    if (report.size() > sizeof event.u.input2.data) return false;
    event.u.input2.size = uint16_t(report.size());
    std::memcpy(event.u.input2.data, report.data(), report.size());
    return WriteEvent(m_fd, event);
}

bool UhidDevice::HandleEvent(const GetFeature& get, const SetFeature& set) {
    uhid_event event{};
    ssize_t got;
    do {
        got = ::read(m_fd, &event, sizeof event);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return false;

    if (event.type == UHID_GET_REPORT) {
        const auto request = event.u.get_report;
        uhid_event reply{};
        reply.type = UHID_GET_REPORT_REPLY;
        // The kernel pairs a reply with the waiting request by this id.
        reply.u.get_report_reply.id = request.id;
        std::vector<uint8_t> report{request.rnum};
        // The type is tested first, so the handler does not run for input or output reports. The
        // size is tested last because the handler may resize the vector.
        if (request.rtype == UHID_FEATURE_REPORT && get(report) &&
            report.size() <= sizeof reply.u.get_report_reply.data) {
            reply.u.get_report_reply.size = uint16_t(report.size());
            std::memcpy(reply.u.get_report_reply.data, report.data(), report.size());
        } else {
            // A refusal is answered too; without a reply the requesting program would wait for the
            // kernel's timeout.
            reply.u.get_report_reply.err = EIO;
        }
        return WriteEvent(m_fd, reply);
    }
    if (event.type == UHID_SET_REPORT) {
        const auto& request = event.u.set_report;
        uhid_event reply{};
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = request.id;
        const size_t size = std::min<size_t>(request.size, sizeof request.data);
        const bool taken =
            request.rtype == UHID_FEATURE_REPORT && set(std::span<const uint8_t>(request.data, size));
        reply.u.set_report_reply.err = taken ? 0 : EIO;
        return WriteEvent(m_fd, reply);
    }
    // start, stop, open, close and output events need no answer
    return true;
}

}  // namespace orvane
