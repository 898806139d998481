#pragma once

#include "Sleeper.h"

namespace orvane {

// Waits for real and never returns early. It sleeps to just before an absolute
// deadline on the monotonic clock, with the thread's timer slack cut to 1 us
// (the default 50 us, summed over the ~90 pauses of a page, would add 1 % to
// every transfer), and watches the clock for the last stretch: a sleeping
// thread wakes some 80 us after its deadline, which again adds up over a page.
// The watched stretch is short, so a busy machine preempting it costs no more
// than a late wake-up would.
class PreciseSleeper : public Sleeper {
public:
    void Pause(int ms) override;
};

}  // namespace orvane
