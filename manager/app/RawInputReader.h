// Input reports from the mouse's notification collection, as raw input
// delivers them: each report with the name of the device that sent it, on the
// window's thread. A thin wrapper that lets the Qt event loop drive the
// reader of the device layer (InputReportReader), which says where the
// reports come from and how re-plugs are followed.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvane {

class InputReportReader;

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
    void Deliver();

    Delivery m_deliver;
    std::unique_ptr<InputReportReader> m_reader;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace orvane
