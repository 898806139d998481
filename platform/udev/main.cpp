// orvane2_id: run by udev for a hidraw node of an Orvane mouse (IMPORT{program}
// with the node's sysfs path). Prints ORVANE2_CONFIGURATION=1 when the node is
// the mouse's configuration interface, so that the rule grants the seat's user
// that node alone; prints nothing for the mouse's other interfaces.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ConfigurationInterface.h"

namespace {

// The kernel keeps report descriptors to this size.
constexpr std::streamsize kDescriptorLimit = 4096;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane2_id SYSFS_PATH_OF_HIDRAW_NODE\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::path(argv[1]) / "device" / "report_descriptor";
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> descriptor(static_cast<size_t>(kDescriptorLimit));
    in.read(reinterpret_cast<char*>(descriptor.data()), kDescriptorLimit);
    if (in.bad() || (!in && in.gcount() == 0)) {
        std::fprintf(stderr, "orvane2_id: cannot read %s\n", file.c_str());
        return 1;
    }
    descriptor.resize(size_t(in.gcount()));
    if (orvane::DeclaresConfigurationInterface(descriptor.data(), descriptor.size()))
        std::puts("ORVANE2_CONFIGURATION=1");
    return 0;
}
