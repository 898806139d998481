// Values shared by every object of the loaded library: the identifiers of the
// last Pelmar factory call pick the device folder of profile loads and of the
// description, and the path of the last XmlRW factory call is the string file
// the next XmlRW object loads. Single caller at a time, as every use of the
// library is from one thread.
#pragma once

#include <cstdint>
#include <string>

namespace caspel {

struct LibraryState {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string stringFilePath;
};

LibraryState& Library();

}  // namespace caspel
