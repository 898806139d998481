#pragma once

#include <nlohmann/json.hpp>

namespace orvane {

// What a bug report says of the computer: the kernel (uname), the
// distribution (/etc/os-release), the desktop and the session type (as the
// session's environment names them).
nlohmann::ordered_json SystemFacts();

}  // namespace orvane
