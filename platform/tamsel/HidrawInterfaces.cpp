/*
 * Finds the hidraw nodes of a mouse and opens the one that declares the configuration feature
 * report. hidapi only enumerates here: the report descriptor is read from sysfs and the node is
 * opened with a plain open, whose descriptor passes to a HidrawNode. An interface that does not
 * declare the report is never opened.
 */
#include "HidrawInterfaces.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FeatureReportScan.h"
#include "HidrawNode.h"

namespace orvane::tamsel {

namespace {

constexpr uint8_t kConfigurationReport = 5;

// hidapi 0.13 cannot hand out a report descriptor; the kernel shows it in sysfs.
std::vector<uint8_t> ReportDescriptor(const char* devicePath) {
    // For /dev/hidraw3 this reads /sys/class/hidraw/hidraw3/device/report_descriptor. A file that
    // cannot be opened gives an empty vector, not an error.
    const std::filesystem::path node(devicePath);
    std::ifstream file("/sys/class/hidraw" / node.filename() / "device/report_descriptor", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

HidrawInterfaces::HidrawInterfaces() { hid_init(); }

HidrawInterfaces::~HidrawInterfaces() { hid_exit(); }

// One flag serves all identifiers, so a program that keeps retrying prints the advice once for the
// life of this object.
void HidrawInterfaces::SayPermissionOnce(const char* path, uint16_t vendorId, uint16_t productId) {
    if (m_permissionSaid) return;
    m_permissionSaid = true;
    std::fprintf(
        stderr,
        "Tamsel: the mouse %04x:%04x is attached, but %s may not be opened by this user.\n"
        "Tamsel: as root, put this line into /etc/udev/rules.d/70-orvane2.rules:\n"
        "  SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"\n"
        "Tamsel: then run: udevadm control --reload-rules && udevadm trigger, and plug the mouse in again.\n",
        vendorId, productId, path, vendorId, productId);
}

bool HidrawInterfaces::Exists(uint16_t vendorId, uint16_t productId) {
    hid_device_info* list = hid_enumerate(vendorId, productId);
    const bool found = list != nullptr;
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<FeatureNode> HidrawInterfaces::OpenConfigurationInterface(uint16_t vendorId,
                                                                          uint16_t productId) {
    std::unique_ptr<FeatureNode> node;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    // The first node that opens ends the search; a matching one that is refused does not.
    for (hid_device_info* info = list; info && !node; info = info->next) {
        const std::vector<uint8_t> descriptor = ReportDescriptor(info->path);
        if (!DeclaresFeatureReport(descriptor.data(), descriptor.size(), kConfigurationReport)) continue;
        const int fd = ::open(info->path, O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            node = std::make_unique<HidrawNode>(fd);
        } else if (errno == EACCES) {
            SayPermissionOnce(info->path, vendorId, productId);
        }
    }
    // The list owns the strings behind info->path, so it is freed only after the loop.
    hid_free_enumeration(list);
    return node;
}

}  // namespace orvane::tamsel
