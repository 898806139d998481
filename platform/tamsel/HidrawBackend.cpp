#include "HidrawBackend.h"

#include <hidapi/hidapi.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FeatureReportScan.h"

namespace orvane::tamsel {

namespace {

constexpr uint8_t kConfigurationReport = 5;
constexpr size_t kReportBytes = 8;

// hidapi 0.13 cannot hand out a report descriptor; the kernel shows it in sysfs.
std::vector<uint8_t> ReportDescriptor(const char* devicePath) {
    const std::filesystem::path node(devicePath);
    std::ifstream file("/sys/class/hidraw" / node.filename() / "device/report_descriptor", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

HidrawBackend::HidrawBackend() { hid_init(); }

HidrawBackend::~HidrawBackend() {
    Close();
    hid_exit();
}

void HidrawBackend::Close() {
    if (m_device) hid_close(m_device);
    m_device = nullptr;
}

void HidrawBackend::SayPermissionOnce(const char* path, uint16_t vendorId, uint16_t productId) {
    if (m_permissionSaid) return;
    m_permissionSaid = true;
    std::fprintf(
        stderr,
        "Tamsel: the mouse %04x:%04x is attached, but %s may not be opened by this user.\n"
        "Tamsel: as root, put this line into /etc/udev/rules.d/70-orvane.rules:\n"
        "  KERNEL==\"hidraw*\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"\n"
        "Tamsel: then run: udevadm control --reload-rules && udevadm trigger, and plug the mouse in again.\n",
        vendorId, productId, path, vendorId, productId);
}

bool HidrawBackend::Open(uint16_t vendorId, uint16_t productId) {
    if (m_device && m_vendorId == vendorId && m_productId == productId) return true;
    Close();
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (hid_device_info* info = list; info && !m_device; info = info->next) {
        const std::vector<uint8_t> descriptor = ReportDescriptor(info->path);
        if (!DeclaresFeatureReport(descriptor.data(), descriptor.size(), kConfigurationReport)) continue;
        m_device = hid_open_path(info->path);
        if (!m_device && ::access(info->path, R_OK | W_OK) != 0 && errno == EACCES)
            SayPermissionOnce(info->path, vendorId, productId);
    }
    hid_free_enumeration(list);
    m_vendorId = vendorId;
    m_productId = productId;
    return m_device != nullptr;
}

bool HidrawBackend::Exists(uint16_t vendorId, uint16_t productId) {
    hid_device_info* list = hid_enumerate(vendorId, productId);
    const bool found = list != nullptr;
    hid_free_enumeration(list);
    return found;
}

bool HidrawBackend::SetReport(uint16_t vendorId, uint16_t productId, const uint8_t* report8) {
    if (!Open(vendorId, productId)) return false;
    if (hid_send_feature_report(m_device, report8, kReportBytes) < 0) {
        Close();
        return false;
    }
    return true;
}

bool HidrawBackend::GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report8) {
    if (!Open(vendorId, productId)) return false;
    unsigned char answer[kReportBytes] = {report8[0]};
    const int got = hid_get_feature_report(m_device, answer, kReportBytes);
    if (got < 1) {
        Close();
        return false;
    }
    std::memcpy(report8, answer, kReportBytes);
    return true;
}

}  // namespace orvane::tamsel
