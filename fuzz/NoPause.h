// Spends no time in the pauses between reports, so a fuzzer runs at full speed.
#pragma once

#include "Sleeper.h"

namespace orvane::fuzz {

class NoPause : public Sleeper {
public:
    void Pause(int) override {}
};

}  // namespace orvane::fuzz
