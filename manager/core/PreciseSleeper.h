#pragma once

#include "Sleeper.h"

namespace orvane {

// Waits for real and never returns early. It sleeps to just short of the deadline
// and spins the rest, because the kernel's wake-up lateness summed over the ~90
// pauses of a page would add several percent to every transfer.
class PreciseSleeper : public Sleeper {
public:
    void Pause(int ms) override;
};

}  // namespace orvane
