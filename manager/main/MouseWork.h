// Device traffic of the manager's windows, kept off the interface thread. While
// it waits for the mouse's lock and while it talks to the mouse, the windows keep
// painting and answering the desktop, their input is held off and the busy
// cursor shows; the caller's steps keep their order, as each call returns only
// when its work is done.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "DeviceAddress.h"
#include "HidEntryPoints.h"
#include "MouseLock.h"

namespace orvane {

class MouseWork {
public:
    // Runs `work` on a worker thread and returns when it has ended. Calls may
    // nest; input stays held off until the outermost one returns.
    static void Run(const std::function<void()>& work);
    // The lock of the mouse `model`, waited for as Run waits; none when the wait
    // ran out or this process holds it already (the caller reports its hardware
    // error with `whyNot` under it and writes nothing). After a holder that
    // died, the transfer it may have left open is finished first.
    static std::optional<MouseLock> Lock(const HidEntryPoints& hid, DeviceAddress model,
                                         const char* operation, std::string& whyNot);
    static std::optional<MouseLock> Lock(const HidEntryPoints& hid, DeviceAddress model, const char* operation);
    // True while a call of Run is under way or this process holds a mouse's
    // lock (a box shown meanwhile runs the event loop): a command that arrives
    // then (a profile announced by the mouse) must wait until after it rather
    // than wait for our own lock.
    static bool Busy();
};

}  // namespace orvane
