#pragma once

#include "Sleeper.h"

namespace orvane {

// Waits for real and never returns early: it sleeps to an absolute deadline on
// the monotonic clock with the thread's timer slack cut to 1 us, because the
// default 50 us of slack, summed over the ~90 pauses of a page, would add 1 % to
// every transfer. It does not spin: on a busy machine a spinning thread is
// preempted and wakes far later than a sleeping one.
class PreciseSleeper : public Sleeper {
public:
    void Pause(int ms) override;
};

}  // namespace orvane
