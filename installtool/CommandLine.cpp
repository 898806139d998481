/*
 * Joins the arguments into one text at construction; the queries then test or cut that text.
 */
#include "CommandLine.h"

#include <string_view>

namespace wendrel {

namespace {
constexpr std::string_view kInstall = "Install";
constexpr std::string_view kUninstall = "Uninstall";
}  // namespace

CommandLine::CommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (i > 1) m_text += ' ';
        m_text += argv[i];
    }
}

bool CommandLine::isInstall() const { return m_text.starts_with(kInstall); }

std::string CommandLine::language() const {
    // The search starts at index 7, just past "Install": "Install Deutsch" gives start 8, while a
    // bare "Install" gives npos and so an empty language.
    const std::size_t start = m_text.find_first_not_of(" \t", kInstall.size());
    return start == std::string::npos ? std::string() : m_text.substr(start);
}

bool CommandLine::isUninstall() const { return m_text == kUninstall; }

}  // namespace wendrel
