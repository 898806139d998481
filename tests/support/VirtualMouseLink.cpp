/*
 * Passes plain C calls to the mouse of the one registered link, with the link's own clock as the
 * time. Set and Get move that clock on by `reportTime` before the mouse sees the report; an
 * existence check takes no time.
 */
#include "VirtualMouseLink.h"

#include <algorithm>
#include <cassert>

namespace orvane::test {

namespace {

VirtualMouseLink* g_live = nullptr;

extern "C" int LinkExist(uint16_t vendor, uint16_t product, uint8_t*) {
    return g_live->mouse.Exists({vendor, product}, g_live->now) ? 1 : 0;
}

extern "C" int LinkSet(uint16_t vendor, uint16_t product, uint8_t* bytes) {
    Report report;
    std::copy(bytes, bytes + 8, report.begin());
    g_live->now += g_live->reportTime;
    return g_live->mouse.Set({vendor, product}, report, g_live->now) ? 1 : 0;
}

extern "C" int LinkGet(uint16_t vendor, uint16_t product, uint8_t* bytes) {
    Report report;
    std::copy(bytes, bytes + 8, report.begin());
    g_live->now += g_live->reportTime;
    // On failure the caller's bytes stay as they were.
    if (!g_live->mouse.Get({vendor, product}, report, g_live->now)) return 0;
    std::copy(report.begin(), report.end(), bytes);
    return 1;
}

}  // namespace

VirtualMouseLink::VirtualMouseLink(VirtualMouse& m) : mouse(m), now(VirtualMouse::Clock::now()) {
    assert(!g_live);
    g_live = this;
}

VirtualMouseLink::~VirtualMouseLink() { g_live = nullptr; }

HidEntryPoints VirtualMouseLink::EntryPoints() const { return {LinkExist, LinkSet, LinkGet}; }

}  // namespace orvane::test
