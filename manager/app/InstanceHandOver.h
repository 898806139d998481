// A newly started manager meets a running one: it is shown the running one's
// window, or it replaces it.
#pragma once

#include <functional>

#include "MarkerRequest.h"

namespace orvane {

enum class HandOverOutcome {
    GoOn,    // no manager runs, or it ended: start-up goes on
    Raised,  // the running manager stays and shows its window: start-up ends
    GaveUp,  // the running manager neither ended nor answered: start-up ends silently
};

// When a manager's marker answers, makes `request` and reads the answer after
// each `wait(500)`. A manager that ends for the newcomer is then checked again
// every `wait(500)` until its marker is gone; it may finish its device work
// first: each of its answers is a sign of life and it is asked again. A manager
// that closes without an answer knows only the quit request, which it is then
// sent. Ten checks without an answer give up.
HandOverOutcome HandOverRunningManager(const MarkerRequest& request,
                                       const std::function<void(int milliseconds)>& wait);

}  // namespace orvane
