// An exclusive flock taken within a bounded wait, for the locks that programs
// hold only while they work (the mouse's, a file's turn): a waiter tries again
// every 20 ms, so it only ever wakes while another holds the lock.
#pragma once

#include <chrono>

namespace orvane {

// 0 once `fd` holds an exclusive flock; EWOULDBLOCK when another still holds
// it at `deadline`; else the error flock gave.
int TakeFlockBy(int fd, std::chrono::steady_clock::time_point deadline);

}  // namespace orvane
