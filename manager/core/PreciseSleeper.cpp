#include "PreciseSleeper.h"

#include <sys/prctl.h>

#include <ctime>

namespace orvane {

namespace {

constexpr long kSpinNs = 200000;

timespec ToTimespec(long long ns) {
    return timespec{time_t(ns / 1000000000), long(ns % 1000000000)};
}

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
}

}  // namespace

void PreciseSleeper::Pause(int ms) {
    if (ms <= 0) return;
    // the default 50 us timer slack alone would cost 1 % of every 5 ms pause
    thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slackSet;
    const long long deadline = NowNs() + (long long)ms * 1000000;
    if (deadline - NowNs() > kSpinNs) {
        const timespec wake = ToTimespec(deadline - kSpinNs);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) != 0) {
        }
    }
    while (NowNs() < deadline) {
    }
}

}  // namespace orvane
