// A newly started manager replaces a running one.
#pragma once

#include <functional>

namespace orvane {

// When a manager's marker answers, asks it to quit, then checks again up to 10
// times, `wait(500)` apart. Returns true when no marker answers (start-up goes
// on), false when one still does after the tenth wait (start-up ends silently).
bool HandOverRunningManager(const std::function<void(int milliseconds)>& wait);

}  // namespace orvane
