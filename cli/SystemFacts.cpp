/*
 * Describes the running system as JSON from uname, os-release and two environment variables. A
 * failed uname leaves the kernel out, while a missing distribution or variable becomes an empty
 * string.
 */
#include "SystemFacts.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace orvane {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// PRETTY_NAME of os-release, its quotes taken off.
std::string Distribution() {
    // The second path is tried when the first cannot be opened or has no PRETTY_NAME line; the
    // first such line found ends the search.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
            std::string value = line.substr(std::string("PRETTY_NAME=").size());
            // Quotes go only as a matching pair: "Some Linux" in double or single quotes becomes
            // Some Linux. The size test comes first because front and back need a non-empty
            // string, and it keeps a lone quote as it is.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return "";
}

}  // namespace

nlohmann::ordered_json SystemFacts() {
    nlohmann::ordered_json facts;
    utsname name{};
    if (::uname(&name) == 0)
        facts["kernel"] =
            std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
    facts["distribution"] = Distribution();
    facts["desktop"] = Environment("XDG_CURRENT_DESKTOP");
    facts["session_type"] = Environment("XDG_SESSION_TYPE");
    return facts;
}

}  // namespace orvane
