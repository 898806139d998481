/*
 * Gives up root in a forked child, so the test keeps its own rights, and returns the result as an
 * exit status.
 */
#include "OtherAccount.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::test {

bool AsNobody(const std::function<bool()>& work) {
    if (geteuid() != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The groups go first, as they cannot be changed after setuid.
        const bool became = setgroups(0, nullptr) == 0 && setgid(kNoGroup) == 0 && setuid(kNobody) == 0;
        _exit(became && work() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace orvane::test
