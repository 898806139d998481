// Work done as another account than the test's own (root in CI), to show what a
// stranger on the machine can and cannot do.
#pragma once

#include <sys/types.h>

#include <functional>

namespace orvane::test {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// Runs `work` in a child process as the user nobody (group nogroup, no other
// groups) and waits for it. True when the child became nobody and `work`
// returned true; false as well when the test does not run as root.
bool AsNobody(const std::function<bool()>& work);

}  // namespace orvane::test
