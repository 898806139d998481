#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "DeviceAddress.h"

namespace orvane {

// The identifiers a record's traffic goes to, or none. The firmware worker
// switches them to the loader's identifiers while the user-interface thread may
// read them, so the pair is kept in one atomic word and never seen half-changed.
// The download flag lets exactly one party claim the mouse for a download.
class DeviceId {
public:
    std::optional<DeviceAddress> Get() const {
        const int64_t v = m_value.load();
        if (v < 0) return std::nullopt;
        return DeviceAddress{uint16_t(v >> 16), uint16_t(v & 0xFFFF)};
    }
    void Set(DeviceAddress address) { m_value.store((int64_t(address.vendor) << 16) | address.product); }
    void Clear() { m_value.store(kAbsent); }
    bool Present() const { return m_value.load() >= 0; }

    // True when this call started the download; false when one is already running.
    bool TryStartDownload() {
        bool expected = false;
        return m_downloadRunning.compare_exchange_strong(expected, true);
    }
    void FinishDownload() { m_downloadRunning.store(false); }
    bool DownloadRunning() const { return m_downloadRunning.load(); }

private:
    static constexpr int64_t kAbsent = -1;
    std::atomic<int64_t> m_value{kAbsent};
    std::atomic<bool> m_downloadRunning{false};
};

}  // namespace orvane
