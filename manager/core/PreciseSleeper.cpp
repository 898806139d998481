/*
 * Turns a pause in milliseconds into one absolute wake-up time and sleeps until the clock reaches
 * it.
 */
#include "PreciseSleeper.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace orvane {

void PreciseSleeper::Pause(int ms) {
    if (ms <= 0) return;
    thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slackSet;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += long(ms % 1000) * 1000000;
    // 1500 ms begun at 0.7 s gives 1 s + 1,200,000,000 ns, carried to 2.2 s.
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_nsec -= 1000000000;
        ++deadline.tv_sec;
    }
    // A signal only restarts the wait for the same deadline.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace orvane
