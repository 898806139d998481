/*
 * Finds the X display that a nested gamescope gave to what it started, and the one gamescope
 * process when nothing tells which it is. Both searches visit the numeric folders of a /proc tree.
 * The display search first turns the stat files into a map from parent to children, then walks it
 * breadth first and reads environments on the way. Nothing is kept between calls, and a file that
 * cannot be opened reads as empty text, which counts as no parent, no name and no variable.
 */
#include "NestedGamescopeDisplay.h"

#include <charconv>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace orvane {

namespace {

// An environment larger than this is not one a game was started with.
constexpr std::streamsize kLongestEnvironment = 1 << 20;

// Files in /proc report a size of zero, so the buffer starts at the largest size wanted and is cut
// to the bytes that arrived.
std::string FileText(const std::filesystem::path& path, std::streamsize most) {
    std::ifstream file(path, std::ios::binary);
    std::string text;
    text.resize(size_t(most));
    file.read(text.data(), most);
    text.resize(size_t(file.gcount()));
    return text;
}

// The whole text has to be a number that fits an int: "12" gives 12, while "12a", "self" and ""
// give none, which keeps the other entries of /proc out.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Process folders of /proc with their pids.
template <class Visit>
void ForEachProcess(const std::filesystem::path& proc, Visit visit) {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(proc, failed))
        if (const auto pid = Number(entry.path().filename().string())) visit(*pid, entry.path());
}

// The parent in /proc/PID/stat: the field after the state, which follows the
// command's name in parentheses (which may hold anything, so the last ')').
std::optional<int> ParentOf(const std::filesystem::path& processFolder) {
    const std::string stat = FileText(processFolder / "stat", 4096);
    // With "42 (a) b) S 7 42" the last ')' is at 8, the state S at 10 and the parent from 12 up to
    // the space at 13, so the result is 7.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    const size_t state = stat.find_first_not_of(' ', close + 1);
    if (state == std::string::npos) return std::nullopt;
    const size_t from = stat.find_first_not_of(' ', state + 1);
    const size_t to = stat.find(' ', from);
    if (from == std::string::npos || to == std::string::npos) return std::nullopt;
    return Number(std::string_view(stat).substr(from, to - from));
}

// Each process's children.
std::map<int, std::vector<int>> ChildrenOfAll(const std::filesystem::path& proc) {
    std::map<int, std::vector<int>> children;
    ForEachProcess(proc, [&](int pid, const std::filesystem::path& folder) {
        if (const auto parent = ParentOf(folder)) children[parent.value()].push_back(pid);
    });
    return children;
}

// The value of `variable` in a NUL-separated environment; empty when unset.
std::string Variable(const std::string& environment, std::string_view variable) {
    for (size_t at = 0; at < environment.size();) {
        size_t end = environment.find('\0', at);
        if (end == std::string::npos) end = environment.size();
        const std::string_view entry(environment.data() + at, end - at);
        // The '=' must follow the name directly, or DISPLAY would also match an entry such as
        // DISPLAYS=1.
        if (entry.size() > variable.size() && entry.substr(0, variable.size()) == variable &&
            entry[variable.size()] == '=')
            return std::string(entry.substr(variable.size() + 1));
        at = end + 1;
    }
    return {};
}

}  // namespace

std::optional<int> OnlyGamescopeProcess(const std::filesystem::path& proc) {
    std::optional<int> only;
    int found = 0;
    ForEachProcess(proc, [&](int pid, const std::filesystem::path& folder) {
        // The kernel ends comm with a newline, so the comparison includes it.
        if (FileText(folder / "comm", 64) == "gamescope\n") {
            only = pid;
            ++found;
        }
    });
    return found == 1 ? only : std::nullopt;
}

std::string NestedGamescopeDisplay(int pid, const std::filesystem::path& proc) {
    const auto children = ChildrenOfAll(proc);
    std::deque<int> waiting{pid};
    // The stat files are read one after another while processes come and go, so a reused pid could
    // close a loop in the map; visiting each pid once makes the search end.
    std::set<int> seen{pid};
    while (!waiting.empty()) {
        const int parent = waiting.front();
        waiting.pop_front();
        const auto found = children.find(parent);
        if (found == children.end()) continue;
        for (const int child : found->second) {
            if (!seen.insert(child).second) continue;
            const std::string environment =
                FileText(proc / std::to_string(child) / "environ", kLongestEnvironment);
            const std::string display = Variable(environment, "DISPLAY");
            // DISPLAY alone may be the desktop's own, inherited, so such a child is passed over
            // and its children are searched in turn.
            if (!display.empty() && !Variable(environment, "GAMESCOPE_WAYLAND_DISPLAY").empty())
                return display;
            waiting.push_back(child);
        }
    }
    return {};
}

}  // namespace orvane
