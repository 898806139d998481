// The manager's command line: its options, and the words that name the mouse.
#pragma once

#include <string>
#include <vector>

namespace orvane {

struct ManagerCommandLine {
    bool help = false;     // --help or -h: print the usage and end
    bool version = false;  // --version: print the version and end
    bool rules = false;    // --application-rules: show the application rules
    std::string record;    // --record PATH: every report exchanged with the mouse goes to PATH
    std::string unknown;   // the first option the manager does not know, or one without its value
    std::string device;    // the other words joined by blanks (CommandLineIds)

    // `args` without the program's name.
    static ManagerCommandLine Parse(const std::vector<std::string>& args);
};

// What --help prints.
extern const char* const kManagerUsage;

}  // namespace orvane
