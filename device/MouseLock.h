// One writer at a time per mouse. Every program of ours that sends reports to a
// mouse holds its lock for the whole operation (a transfer, a download, a
// read-modify-write of the working file), so the window, orvanectl and
// background helpers take turns and never interleave their reports.
//
// The mouse is one device of the machine, so its lock is one for the machine:
// every session, every user and root share it. A mouse reached through the
// kernel is locked by an advisory flock on its own hidraw node, the one of its
// configuration interface (the interface whose report descriptor declares the
// configuration report): only an account that may open the node, and so talk
// to the mouse, may open it to lock it. The kernel lets go of it when its
// holder exits or dies. A node that a re-plug or a restart replaced while we
// waited is let go and the current one taken. A firmware download holds the
// node it started on for the whole download (the old node lives while it is
// open, so its waiters keep waiting), takes the loader's node as soon as it
// appears and the returning mouse's before it lets go (TakeUpHere).
//
// Who holds the node the kernel says (/proc/locks); the name a waiter shows is
// the holder's marker (HolderMarker), else the process's own name, escaped
// for the terminal. A marker left behind tells the next holder that the one
// before died, and counts only when it was made by an account that may open
// the node.
//
// The virtual mouse (TAMSEL_DEVICE=virtual:PATH) has PATH.lock beside its
// socket, so programs sharing one virtual mouse share its lock and other
// virtual mice do not; only an account that may connect to the socket may take
// it, and a new lock file gets the socket's permissions. The holder writes who
// it is into the file, for a waiter to tell the user, and clears it when it
// lets go.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DeviceAddress.h"
#include "HolderMarker.h"

namespace orvane {

class MouseLock {
public:
    // How long a second writer waits by default: the longest operation is a
    // firmware download (about 35 s for the sample model, restarts included), and
    // a slower mouse or a larger image gets the same again as margin.
    static constexpr std::chrono::seconds kDefaultWait{60};
    static constexpr std::chrono::seconds kLongestWait{24 * 3600};

    // Where the kernel shows the mice and where holders leave their markers;
    // tests name folders of their own.
    struct Folders {
        std::filesystem::path hidrawClass = "/sys/class/hidraw";
        std::filesystem::path devices = "/dev";
        std::filesystem::path markers = "/run/lock";
    };

    // The wait: ORVANE_MOUSE_WAIT in whole seconds (0 = do not wait, at most
    // kLongestWait) when it holds such a number, else kDefaultWait; a value that
    // is not such a number is named on standard error, once.
    static std::chrono::milliseconds ConfiguredWait();
    // The lock file of the virtual mouse this process talks to; none for mice
    // reached through the kernel.
    static std::optional<std::filesystem::path> VirtualMouseLockFile();

    // Waits up to `wait` for the lock of the mouse `model`: the virtual mouse's
    // lock file, else the nodes of the mouse's configuration interface under
    // these identifiers. With no such node attached there is nothing to lock,
    // and the lock holds no node. `holder` names this operation for waiters
    // ("orvanectl write-all"). None when the wait ran out or the lock cannot be
    // had (a node this account may not open); `whyNot` then says so, naming the
    // holder where it can be known. A lock this process holds already is refused
    // at once: a process never waits for itself.
    static std::optional<MouseLock> Acquire(DeviceAddress model, const std::string& holder,
                                            std::chrono::milliseconds wait, std::string& whyNot);
    // The same for the nodes of `model` in `folders`.
    static std::optional<MouseLock> AcquireNodes(DeviceAddress model, const Folders& folders,
                                                 const std::string& holder, std::chrono::milliseconds wait,
                                                 std::string& whyNot);
    // The same for the lock file `file`; a new one gets `newFileMode`.
    static std::optional<MouseLock> AcquireFile(const std::filesystem::path& file, const std::string& holder,
                                                std::chrono::milliseconds wait, std::string& whyNot,
                                                mode_t newFileMode = 0600);
    // When this process holds the lock of `model`, takes the current nodes of the
    // identifiers `ids` into it too (a firmware download: the loader's node, then
    // the returning mouse's), waiting up to `wait` for each. True when they are
    // held, or when there is nothing to take up (no such lock here, the virtual
    // mouse, no node of `ids`).
    static bool TakeUpHere(DeviceAddress model, DeviceAddress ids, std::chrono::milliseconds wait,
                           std::string& whyNot);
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
    struct HeldNode {
        int fd;
        std::optional<HolderMarker> marker;
    };
    MouseLock(std::string key, Folders folders, std::string text)
        : m_key(std::move(key)), m_folders(std::move(folders)), m_text(std::move(text)) {}
    // Takes the current configuration nodes of `ids` that this lock does not
    // hold yet, all or none; false when the wait ran out or one may not be had.
    bool TakeNodes(DeviceAddress ids, std::chrono::milliseconds wait, std::string& whyNot);
    void Release();

    std::string m_key;
    Folders m_folders;
    std::string m_text;
    std::vector<HeldNode> m_nodes;  // a mouse reached through the kernel
    int m_file = -1;                // the virtual mouse's lock file
    bool m_fileWritable = false;
    bool m_holderDied = false;
};

}  // namespace orvane
