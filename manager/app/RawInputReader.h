// Input reports from the mouse's notification collection (usage page 0x0008,
// usage 0x00EE), as raw input delivers them: each report with the name of the
// device that sent it.
//
// With TAMSEL_DEVICE=virtual:PATH the reports come from the virtual mouse's
// input-report stream on PATH, named "VIRTUAL:VID_VVVV&PID_PPPP". Otherwise every
// hidraw node whose report descriptor has the collection is read, named
// "/DEV/HIDRAWN#VID_VVVV&PID_PPPP" (upper case). Devices that appear later are
// picked up by a rescan every two seconds.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace orvane {

class RawInputReader : public QObject {
public:
    using Delivery = std::function<void(const QByteArray& report, const QString& deviceName)>;

    // The folders are those of the system unless a test names others.
    explicit RawInputReader(Delivery deliver, QString hidrawClassFolder = QStringLiteral("/sys/class/hidraw"),
                            QString deviceFolder = QStringLiteral("/dev"));
    ~RawInputReader() override;

    // Starts reading; false when no source could be opened yet (the rescan keeps trying).
    bool Register();

private:
    struct HidrawNode;
    struct VirtualStream;

    bool Scan();
    bool ScanHidraw();
    void OpenHidraw(const QString& node);
    void ReadHidraw(const QString& devicePath);
    bool SubscribeVirtual(const QString& socketPath);
    void ReadVirtual();

    Delivery m_deliver;
    QString m_hidrawClassFolder;
    QString m_deviceFolder;
    std::unique_ptr<QTimer> m_rescan;
    std::map<QString, std::unique_ptr<HidrawNode>> m_nodes;  // by /dev path
    std::unique_ptr<VirtualStream> m_virtual;
};

}  // namespace orvane
