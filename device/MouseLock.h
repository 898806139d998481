// One writer at a time per mouse. Every program of ours that sends reports to a
// mouse holds its lock for the whole operation (a transfer, a download, a
// read-modify-write of the working file), so the window, orvanectl and
// background helpers take turns and never interleave their reports.
//
// The lock is an advisory flock on a file: the kernel lets go of it when its
// holder exits or dies. A mouse reached through the kernel has its lock file
// in the user's private runtime folder, named after the model's identifiers (the
// normal ones, also while a firmware download has the mouse in its loader); the
// virtual mouse (TAMSEL_DEVICE=virtual:PATH) has PATH.lock beside its socket, so
// programs sharing one virtual mouse share its lock and other virtual mice do
// not. The holder writes who it is into the file, for a waiter to tell the user,
// and clears it when it lets go.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "DeviceAddress.h"

namespace orvane {

class MouseLock {
public:
    // How long a second writer waits by default: the longest operation is a
    // firmware download (about 35 s for the sample model, restarts included), and
    // a slower mouse or a larger image gets the same again as margin.
    static constexpr std::chrono::seconds kDefaultWait{60};

    // The wait: ORVANE_MOUSE_WAIT in whole seconds (0 = do not wait) when it
    // holds such a number, else kDefaultWait.
    static std::chrono::milliseconds ConfiguredWait();
    // The lock file of the model `model` in this process's backend; none when
    // the private runtime folder is refused.
    static std::optional<std::filesystem::path> PathFor(DeviceAddress model);

    // Waits up to `wait` for the lock. `holder` names this operation for waiters
    // ("orvanectl write-all"). None when the wait ran out or the lock file cannot
    // be opened; `whyNot` then says so, naming the holder where it can be known.
    static std::optional<MouseLock> Acquire(DeviceAddress model, const std::string& holder,
                                            std::chrono::milliseconds wait, std::string& whyNot);

    // True when the previous holder died holding the lock, perhaps in the middle
    // of a transfer (FinishInterruptedTransfer).
    bool HolderDied() const { return m_holderDied; }

    MouseLock(MouseLock&& other) noexcept : m_fd(other.m_fd), m_holderDied(other.m_holderDied) { other.m_fd = -1; }
    MouseLock& operator=(MouseLock&& other) noexcept;
    MouseLock(const MouseLock&) = delete;
    MouseLock& operator=(const MouseLock&) = delete;
    ~MouseLock();

private:
    MouseLock(int fd, bool holderDied) : m_fd(fd), m_holderDied(holderDied) {}
    int m_fd;
    bool m_holderDied;
};

}  // namespace orvane
