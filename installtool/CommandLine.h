#pragma once

#include <string>

namespace wendrel {

// The text after the program name: the arguments joined by single blanks, so a
// command typed as separate words and the same command in quotes mean the same.
class CommandLine {
public:
    CommandLine(int argc, const char* const* argv);

    // True when the text begins with "Install" (letter case counts).
    bool isInstall() const;
    // The text after "Install" with leading blanks skipped; the rest is kept as
    // it is, trailing blanks included.
    std::string language() const;
    // True only for the exact text "Uninstall".
    bool isUninstall() const;

private:
    std::string m_text;
};

}  // namespace wendrel
