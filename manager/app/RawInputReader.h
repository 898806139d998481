// Input reports from the mouse's notification collection (usage page 0x0008,
// usage 0x00EE), as raw input delivers them: each report with the name of the
// device that sent it.
//
// Without TAMSEL_DEVICE every hidraw node whose report descriptor opens the
// collection is read, named "/DEV/HIDRAWN#VID_VVVV&PID_PPPP" (upper case). Of a
// mouse that shows several interfaces (a boot mouse, a keyboard, its vendor
// interface) that is the vendor interface alone. A node whose read fails has
// gone with its mouse and is let go; the device folder announces new nodes
// (inotify), so a mouse plugged in, or back on a new node after a re-plug, is
// picked up when its node is made or when udev grants access to it.
//
// With TAMSEL_DEVICE=virtual:PATH the reports come from the virtual mouse's
// input-report stream on PATH, named "VIRTUAL:VID_VVVV&PID_PPPP". A socket
// announces nothing when its listener comes back, so while the virtual mouse
// is away the reader asks to subscribe again every two seconds.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace orvane {

class WatchedDescriptor;

class RawInputReader : public QObject {
public:
    using Delivery = std::function<void(const QByteArray& report, const QString& deviceName)>;

    // The folders are those of the system unless a test names others.
    explicit RawInputReader(Delivery deliver, QString hidrawClassFolder = QStringLiteral("/sys/class/hidraw"),
                            QString deviceFolder = QStringLiteral("/dev"));
    ~RawInputReader() override;

    // Starts reading; false when no source could be opened yet (the reader keeps watching for one).
    bool Register();

private:
    struct HidrawNode;
    struct VirtualStream;

    void WatchDeviceFolder();
    void ReadDeviceFolderEvents();
    bool ScanHidraw();
    // Opens the node when it is one of the notification collection and not open yet.
    void TryHidraw(const QString& entry);
    void ReadHidraw(const QString& devicePath);
    bool SubscribeVirtual(const QString& socketPath);
    void ReadVirtual();

    Delivery m_deliver;
    QString m_hidrawClassFolder;
    QString m_deviceFolder;
    std::unique_ptr<WatchedDescriptor> m_deviceFolderEvents;  // inotify
    std::map<QString, std::unique_ptr<HidrawNode>> m_nodes;   // by /dev path
    std::unique_ptr<QTimer> m_resubscribe;
    std::unique_ptr<VirtualStream> m_virtual;
};

}  // namespace orvane
