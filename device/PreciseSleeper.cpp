/*
 * Turns a pause into an absolute deadline, sleeps until 150 us before it and polls the monotonic
 * clock for the rest.
 */
#include "PreciseSleeper.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace orvane {

namespace {

constexpr long kNanosPerSecond = 1000000000;
constexpr long kWatchedNanos = 150000;  // the stretch before the deadline spent watching the clock

// `nanos` may be negative: 100000 - 150000 leaves -50000, which becomes 999950000 with one second
// borrowed.
timespec Plus(timespec t, long nanos) {
    t.tv_sec += nanos / kNanosPerSecond;
    t.tv_nsec += nanos % kNanosPerSecond;
    if (t.tv_nsec >= kNanosPerSecond) {
        t.tv_nsec -= kNanosPerSecond;
        ++t.tv_sec;
    } else if (t.tv_nsec < 0) {
        t.tv_nsec += kNanosPerSecond;
        --t.tv_sec;
    }
    return t;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

void PreciseSleeper::Pause(int ms) {
    if (ms <= 0) return;
    // Timer slack belongs to a thread, so each thread sets it once, at its first real pause.
    thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slackSet;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const timespec deadline = Plus(now, long(ms) * 1000000);
    const timespec wake = Plus(deadline, -kWatchedNanos);
    // The wake time is absolute, so a sleep interrupted by a signal can restart without
    // lengthening the pause.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (Before(now, deadline));
}

}  // namespace orvane
