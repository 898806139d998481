// What a program does to the mouse after another one died holding it: that
// program may have stopped half-way through writing a segment, and the mouse
// would take our first reports as the rest of that segment's data.
#pragma once

#include <optional>
#include <string>

#include "DeviceAddress.h"
#include "HidEntryPoints.h"
#include "MouseLock.h"
#include "Sleeper.h"

namespace orvane {

// Gives the mouse the longest pause a transfer asks for, then a segment's worth
// of empty reports (report 5, command 0, which an idle mouse ignores) with the
// protocol's pauses, so that any segment still open is complete before our own
// work begins. A segment completed so holds those empty bytes until the page is
// written again: the page checksums show it, and writing the working file mends
// it. Failures are ignored; the work that follows reports its own.
void FinishInterruptedTransfer(const HidEntryPoints& hid, DeviceAddress address, Sleeper& sleeper);

// The lock of the mouse `model` (MouseLock::Acquire, waiting up to `wait`),
// with the transfer a holder that died may have left open finished first: how
// every program of ours takes its turn at the mouse.
std::optional<MouseLock> TakeMouse(const HidEntryPoints& hid, DeviceAddress model, const std::string& holder,
                                   std::chrono::milliseconds wait, std::string& whyNot);
// TakeMouse waiting as configured (MouseLock::ConfiguredWait).
std::optional<MouseLock> TakeMouse(const HidEntryPoints& hid, DeviceAddress model, const std::string& holder,
                                   std::string& whyNot);

}  // namespace orvane
