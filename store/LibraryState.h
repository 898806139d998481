// Values shared by every object of the loaded library: the identifiers of the
// last Pelmar factory call pick the device folder of profile loads and of the
// description, and the path of the last XmlRW factory call is the string file
// the next XmlRW object loads. The profile template last saved through is kept
// parsed for the next save, whichever object makes it. Single caller at a time, as every use of the
// library is from one thread.
#pragma once

#include <cstdint>
#include <string>

#include "ProfileTemplate.h"

namespace caspel {

struct LibraryState {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string stringFilePath;
    ProfileTemplate profileTemplate;
};

LibraryState& Library();

}  // namespace caspel
