// libTamsel.so: the HID report library's three entry points. The backend is
// chosen once per process from TAMSEL_DEVICE: unset means real mice through
// hidraw, "virtual:PATH" the virtual mouse listening on the socket PATH.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "HidrawBackend.h"
#include "HidrawInterfaces.h"
#include "VirtualBackend.h"

using namespace orvane::tamsel;

namespace {

constexpr const char* kVirtualPrefix = "virtual:";

// Calls come from the user-interface thread and, during a firmware download,
// from its worker; one lock keeps them from interleaving on the connection.
std::mutex g_lock;

ReportBackend& Backend() {
    static const std::unique_ptr<ReportBackend> backend = []() -> std::unique_ptr<ReportBackend> {
        const char* device = std::getenv("TAMSEL_DEVICE");
        if (!device || !*device) return std::make_unique<HidrawBackend>(std::make_unique<HidrawInterfaces>());
        if (std::strncmp(device, kVirtualPrefix, std::strlen(kVirtualPrefix)) == 0)
            return std::make_unique<VirtualBackend>(device + std::strlen(kVirtualPrefix));
        std::fprintf(stderr, "Tamsel: TAMSEL_DEVICE=%s is not understood; expected virtual:PATH\n", device);
        return std::make_unique<VirtualBackend>("");
    }();
    return *backend;
}

}  // namespace

#define TAMSEL_EXPORT extern "C" __attribute__((visibility("default")))

TAMSEL_EXPORT int TAMSEL_IsDeviceExist(uint16_t vendorId, uint16_t productId, uint8_t* report) {
    (void)report;
    std::lock_guard lock(g_lock);
    return Backend().Exists(vendorId, productId) ? 1 : 0;
}

TAMSEL_EXPORT int TAMSEL_SetReport(uint16_t vendorId, uint16_t productId, uint8_t* report) {
    if (!report) return 0;
    std::lock_guard lock(g_lock);
    return Backend().SetReport(vendorId, productId, report) ? 1 : 0;
}

TAMSEL_EXPORT int TAMSEL_GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report) {
    if (!report) return 0;
    std::lock_guard lock(g_lock);
    return Backend().GetReport(vendorId, productId, report) ? 1 : 0;
}
