#include "ConfigurationNodes.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "FeatureReportScan.h"
#include "HidrawIdentifiers.h"
#include "MouseProtocol.h"

namespace orvane {

namespace {

constexpr size_t kLongestDescriptor = 4096;  // the kernel's limit for a report descriptor

std::vector<uint8_t> DescriptorOf(const std::filesystem::path& sysNode) {
    std::ifstream file(sysNode / "device/report_descriptor", std::ios::binary);
    std::vector<uint8_t> bytes(kLongestDescriptor);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(file.gcount()));
    return bytes;
}

}  // namespace

std::vector<std::filesystem::path> ConfigurationNodes(DeviceAddress ids,
                                                      const std::filesystem::path& hidrawClass,
                                                      const std::filesystem::path& devices) {
    std::vector<std::filesystem::path> nodes;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(hidrawClass, failed)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("hidraw", 0) != 0 || HidrawIdentifiers(entry.path().string()) != ids) continue;
        const std::vector<uint8_t> descriptor = DescriptorOf(entry.path());
        if (tamsel::DeclaresFeatureReport(descriptor.data(), descriptor.size(), kReportId))
            nodes.push_back(devices / name);
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

}  // namespace orvane
