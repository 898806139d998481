// Input reports from the mouse's notification collection (usage page 0x0008,
// usage 0x00EE), each with the name of the device that sent it. No event loop
// of its own: the owner waits on one descriptor and drains it, so a Qt window
// and a plain poll() loop drive it alike.
//
// Without TAMSEL_DEVICE every hidraw node whose report descriptor opens the
// collection is read, named "/DEV/HIDRAWN#VID_VVVV&PID_PPPP" (upper case). Of a
// mouse that shows several interfaces (a boot mouse, a keyboard, its vendor
// interface) that is the vendor interface alone. A node whose read fails has
// gone with its mouse and is let go; the device folder announces new nodes
// (inotify), so a mouse plugged in, or back on a new node after a re-plug, is
// picked up when its node is made or when udev grants access to it. With no
// mouse attached nothing wakes the owner until a node appears.
//
// With TAMSEL_DEVICE=virtual:PATH the reports come from the virtual mouse's
// input-report stream on PATH, named "VIRTUAL:VID_VVVV&PID_PPPP". A socket
// announces nothing when its listener comes back, so while the virtual mouse
// is away the reader asks to subscribe again every two seconds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "OwnedDescriptor.h"

namespace orvane {

struct InputReport {
    std::vector<uint8_t> bytes;  // the report identifier first
    std::string deviceName;
};

class InputReportReader {
public:
    // The folders are those of the system unless a test names others.
    explicit InputReportReader(std::string hidrawClassFolder = "/sys/class/hidraw",
                               std::string deviceFolder = "/dev");

    InputReportReader(const InputReportReader&) = delete;
    InputReportReader& operator=(const InputReportReader&) = delete;

    // Starts reading, once; false when no source could be opened yet (the reader
    // keeps watching for one). Reports may already wait: call Drain() next.
    bool Register();

    // Readable whenever Drain() has something to do; owned by the reader.
    int Fd() const { return m_ready.Get(); }

    // Does all that is pending without blocking: reads the reports that arrived,
    // lets go of nodes that went away and takes up new ones. Returns the
    // reports in the order they came.
    std::vector<InputReport> Drain();

private:
    struct HidrawNode {
        OwnedDescriptor fd;
        std::string name;
    };

    void Watch(int fd);
    void WatchDeviceFolder();
    void ReadDeviceFolderEvents();
    bool ScanHidraw();
    // Opens the node when it is one of the notification collection and not open yet.
    void TryHidraw(const std::string& entry);
    void ReadHidraw(int fd, std::vector<InputReport>& reports);
    bool SubscribeVirtual();
    void ReadVirtual(std::vector<InputReport>& reports);
    // Lines of the stream become reports; a part line waits for the rest.
    void TakeVirtualLines(std::vector<InputReport>& reports);
    void VirtualGone();
    void ArmResubscribe(bool armed);

    std::string m_hidrawClassFolder;
    std::string m_deviceFolder;
    OwnedDescriptor m_ready;                    // epoll over every descriptor below
    OwnedDescriptor m_deviceFolderEvents;       // inotify
    std::map<std::string, HidrawNode> m_nodes;  // by /dev path
    std::string m_socketPath;
    OwnedDescriptor m_virtual;
    std::string m_virtualPending;
    OwnedDescriptor m_resubscribe;     // timerfd, armed while the virtual mouse is away
    std::vector<InputReport> m_early;  // reports that came with the subscription's confirmation
};

}  // namespace orvane
