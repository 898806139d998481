#pragma once

#include <string>

#include "ReportBackend.h"

namespace orvane::tamsel {

// The virtual mouse on a Unix socket (vmouse/PROTOCOL.md). One connection is
// kept open and made again after a failure; a mouse that does not answer
// within a few seconds counts as a failed call.
class VirtualBackend : public ReportBackend {
public:
    explicit VirtualBackend(std::string socketPath) : m_socketPath(std::move(socketPath)) {}
    ~VirtualBackend() override;

    bool Exists(uint16_t vendorId, uint16_t productId) override;
    bool SetReport(uint16_t vendorId, uint16_t productId, const uint8_t* report8) override;
    bool GetReport(uint16_t vendorId, uint16_t productId, uint8_t* report8) override;

private:
    // Sends one request line and returns its reply line, or false.
    bool Exchange(const std::string& request, std::string& reply);
    bool Connect();
    void Disconnect();

    std::string m_socketPath;
    int m_fd = -1;
    std::string m_pending;
};

}  // namespace orvane::tamsel
