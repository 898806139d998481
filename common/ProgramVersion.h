// The version of this build of the programs, which their --version prints.
#pragma once

namespace orvane {

inline constexpr char kProgramVersion[] = ORVANE_VERSION;

}  // namespace orvane
