// Prints what the desktop's focus source reports, for the end-to-end scripts:
// "source KIND" and "focused IDS" at start, "focused IDS" at every change
// (IDS space-separated, "-" for none, " manager" added for the manager's
// windows) and "unchanged" when it woke for events that changed nothing.
// Runs until its standard input ends; exits 1 when no source opens or the
// display goes away.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FocusSourceChoice.h"
#include "ManagerWindow.h"

using namespace orvane;

namespace {

void PrintFocused(const FocusIds& ids) {
    std::string line = "focused";
    for (const std::string& id : ids) line += " " + id;
    if (ids.empty()) line += " -";
    if (IsManagerWindow(ids)) line += " manager";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main() {
    FocusProblem problem;
    FocusSourceKind kind{};
    const auto source = OpenFocusSource({}, kind, problem);
    if (!source) {
        std::fprintf(stderr, "%s\n", problem.text.c_str());
        return 1;
    }
    std::printf("source %s\n", source->Kind());
    PrintFocused(source->Focused());
    for (;;) {
        pollfd ready[2] = {{source->Fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) continue;
        if (ready[1].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
        }
        if (!ready[0].revents) continue;
        switch (source->Drain()) {
            case FocusDrain::Changed:
                PrintFocused(source->Focused());
                break;
            case FocusDrain::Unchanged:
                std::printf("unchanged\n");
                std::fflush(stdout);
                break;
            case FocusDrain::Disconnected:
                std::fprintf(stderr, "the display went away\n");
                return 1;
            case FocusDrain::Refused:
                std::fprintf(stderr, "%s\n", source->Refusal().text.c_str());
                return 1;
        }
    }
    return 0;
}
