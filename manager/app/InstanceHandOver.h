// A newly started manager replaces a running one.
#pragma once

#include <functional>

namespace orvane {

// When a manager's marker answers, asks it to quit, then checks again every
// `wait(500)` until the marker is gone (start-up goes on: returns true). A
// manager that took the request may finish its device work first: each of its
// answers is a sign of life and the request is made again. Start-up ends
// silently (false) when the marker still answers after 10 checks without one.
bool HandOverRunningManager(const std::function<void(int milliseconds)>& wait);

}  // namespace orvane
