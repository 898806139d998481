// One writer at a time per mouse. Every program of ours that sends reports to a
// mouse holds its lock for the whole operation (a transfer, a download, a
// read-modify-write of the working file), so the window, orvanectl and
// background helpers take turns and never interleave their reports.
//
// The mouse is one device of the machine, so its lock is one for the machine:
// every session, every user and root share it. It is an advisory flock on a
// file that the kernel lets go of when its holder exits or dies. A mouse
// reached through the kernel has /run/lock/orvane2-mouse-VVVV-PPPP.lock, named
// after the model's identifiers (the normal ones, also while a firmware
// download has the mouse in its loader); the package creates those of the
// known models at boot, owned by root and open to all, so that no user can
// plant one that others cannot open. The virtual mouse
// (TAMSEL_DEVICE=virtual:PATH) has PATH.lock beside its socket, so programs
// sharing one virtual mouse share its lock and other virtual mice do not. The
// holder writes who it is into the file, for a waiter to tell the user, and
// clears it when it lets go.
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
    static constexpr std::chrono::seconds kLongestWait{24 * 3600};
    // The machine's folder for lock files, writable by every user.
    static constexpr const char* kMachineLockFolder = "/run/lock";

    // The wait: ORVANE_MOUSE_WAIT in whole seconds (0 = do not wait, at most
    // kLongestWait) when it holds such a number, else kDefaultWait; a value that
    // is not such a number is named on standard error, once.
    static std::chrono::milliseconds ConfiguredWait();
    // The lock file of the model `model` in this process's backend, for a mouse
    // on the bus in `folder`.
    static std::filesystem::path PathFor(DeviceAddress model,
                                         const std::filesystem::path& folder = kMachineLockFolder);

    // Waits up to `wait` for the lock of `model` (the file PathFor names).
    // `holder` names this operation for waiters ("orvanectl write-all"). None
    // when the wait ran out or the lock file cannot be used; `whyNot` then says
    // so, naming the holder where it can be known. A lock this process holds
    // already is refused at once: a process never waits for itself.
    static std::optional<MouseLock> Acquire(DeviceAddress model, const std::string& holder,
                                            std::chrono::milliseconds wait, std::string& whyNot);
    // The same for the lock file `file`.
    static std::optional<MouseLock> AcquireFile(const std::filesystem::path& file, const std::string& holder,
                                                std::chrono::milliseconds wait, std::string& whyNot);
    // True while this process holds, or waits for, any mouse's lock.
    static bool HeldHere();

    // True when the previous holder died holding the lock, perhaps in the middle
    // of a transfer (FinishInterruptedTransfer).
    bool HolderDied() const { return m_holderDied; }

    MouseLock(MouseLock&& other) noexcept;
    MouseLock& operator=(MouseLock&& other) noexcept;
    MouseLock(const MouseLock&) = delete;
    MouseLock& operator=(const MouseLock&) = delete;
    ~MouseLock();

private:
    MouseLock(int fd, bool writable, bool holderDied, std::string file)
        : m_fd(fd), m_writable(writable), m_holderDied(holderDied), m_file(std::move(file)) {}
    int m_fd;
    bool m_writable;
    bool m_holderDied;
    std::string m_file;
};

}  // namespace orvane
