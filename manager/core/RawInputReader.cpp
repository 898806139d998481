/*
 * Passes input reports to one callback, each with an upper-case device name, from matching hidraw
 * nodes or, when TAMSEL_DEVICE names a virtual device, from a local socket instead. Register
 * starts a repeating timer, and each scan opens the nodes missing from m_nodes or connects the
 * socket if it is down, so a device that appears later is picked up. After that, notifiers and
 * socket signals drive the reads. A source that fails is dropped, which is what lets a later scan
 * open it again.
 */
#include "RawInputReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include "ReportDescriptor.h"

namespace orvane {

namespace {

constexpr uint16_t kNotificationPage = 0x0008;
constexpr uint16_t kNotificationUsage = 0x00EE;
constexpr int kRescanInterval = 2000;
// A hidraw read takes one report at a time, and bytes beyond this length are lost.
constexpr int kLongestReport = 64;

// "virtual:/tmp/m" gives "/tmp/m". An unset variable or any other value gives an empty string,
// which makes Scan use the hidraw nodes.
QString VirtualSocketPath() {
    const QString device = qEnvironmentVariable("TAMSEL_DEVICE");
    return device.startsWith(QStringLiteral("virtual:")) ? device.mid(8) : QString();
}

// "HID_ID=0003:00001209:00000001" in the node's uevent names its identifiers.
QString IdentifiersOf(const QString& sysNode) {
    QFile uevent(sysNode + QStringLiteral("/device/uevent"));
    if (!uevent.open(QIODevice::ReadOnly)) return {};
    // The multiline option lets ^ and $ match at each line of the uevent text, not just at its two
    // ends.
    static const QRegularExpression id(QStringLiteral("^HID_ID=[0-9A-Fa-f]+:([0-9A-Fa-f]+):([0-9A-Fa-f]+)$"),
                                       QRegularExpression::MultilineOption);
    const auto match = id.match(QString::fromLatin1(uevent.readAll()));
    if (!match.hasMatch()) return {};
    // The hex fields are parsed and printed again with at least four digits, so 00001209 and
    // 00000001 become VID_1209&PID_0001.
    return QStringLiteral("VID_%1&PID_%2")
        .arg(match.captured(1).toUInt(nullptr, 16), 4, 16, QLatin1Char('0'))
        .arg(match.captured(2).toUInt(nullptr, 16), 4, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace

struct RawInputReader::HidrawNode {
    int fd = -1;
    QString name;
    std::unique_ptr<QSocketNotifier> notifier;
    ~HidrawNode() {
        // The notifier watches the descriptor, so it has to go before the descriptor is closed.
        notifier.reset();
        if (fd >= 0) close(fd);
    }
};

RawInputReader::RawInputReader(Delivery deliver) : m_deliver(std::move(deliver)) {}

RawInputReader::~RawInputReader() { DropVirtual(); }

void RawInputReader::DropVirtual() {
    // The disconnected handler may have released the socket already.
    if (!m_virtual) return;
    m_virtual->disconnect(this);  // closing it must not call back into this reader
    m_virtual.reset();
}

// The timer keeps running whatever the first scan finds, so false means only that no device is
// connected yet.
bool RawInputReader::Register() {
    m_rescan = std::make_unique<QTimer>();
    m_rescan->setInterval(kRescanInterval);
    QObject::connect(m_rescan.get(), &QTimer::timeout, this, [this] { Scan(); });
    m_rescan->start();
    return Scan();
}

bool RawInputReader::Scan() {
    const QString socketPath = VirtualSocketPath();
    if (!socketPath.isEmpty()) return m_virtual ? true : SubscribeVirtual(socketPath);
    return ScanHidraw();
}

bool RawInputReader::ScanHidraw() {
    const QDir sysClass(QStringLiteral("/sys/class/hidraw"));
    for (const QString& entry : sysClass.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString devicePath = QStringLiteral("/dev/") + entry;
        // Nodes already open are left alone; those skipped further down are not recorded and are
        // tried again at the next scan.
        if (m_nodes.count(devicePath)) continue;
        const QString sysNode = sysClass.filePath(entry);
        QFile descriptorFile(sysNode + QStringLiteral("/device/report_descriptor"));
        if (!descriptorFile.open(QIODevice::ReadOnly)) continue;
        const QByteArray descriptor = descriptorFile.readAll();
        if (!HasApplicationCollection(reinterpret_cast<const uint8_t*>(descriptor.constData()),
                                      size_t(descriptor.size()), kNotificationPage, kNotificationUsage))
            continue;
        const QString ids = IdentifiersOf(sysNode);
        if (ids.isEmpty()) continue;
        OpenHidraw(devicePath + QLatin1Char('#') + ids);
    }
    return !m_nodes.empty();
}

// `node` joins path and identifiers, as in /dev/hidraw3#VID_1209&PID_0001. The part before # is
// opened and serves as the map key; the whole string in upper case is the name given to the
// callback.
void RawInputReader::OpenHidraw(const QString& node) {
    const QString devicePath = node.section(QLatin1Char('#'), 0, 0);
    const int fd = open(QFile::encodeName(devicePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;  // no access to this node (the udev rule grants it to the seat's user)
    auto hidraw = std::make_unique<HidrawNode>();
    hidraw->fd = fd;
    hidraw->name = node.toUpper();
    hidraw->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(hidraw->notifier.get(), &QSocketNotifier::activated, this,
                     [this, devicePath] { ReadHidraw(devicePath); });
    m_nodes[devicePath] = std::move(hidraw);
}

void RawInputReader::ReadHidraw(const QString& devicePath) {
    const auto it = m_nodes.find(devicePath);
    if (it == m_nodes.end()) return;
    char report[kLongestReport];
    const ssize_t n = read(it->second->fd, report, sizeof report);
    // Nothing was ready or a signal came first: the node is kept, and the notifier fires again
    // when there is data.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        // unplugged: forget the node so a rescan can find it again
        m_nodes.erase(it);
        return;
    }
    const QString name = it->second->name;  // the handler may close this reader
    m_deliver(QByteArray(report, int(n)), name);
}

// Connects and subscribes synchronously, waiting up to one second at each of three steps. On
// failure the socket is dropped, and the timer's next scan starts over.
bool RawInputReader::SubscribeVirtual(const QString& socketPath) {
    m_virtual = std::make_unique<QLocalSocket>();
    QObject::connect(m_virtual.get(), &QLocalSocket::disconnected, this, [this] {
        // the virtual mouse went away; the rescan subscribes again when it is back
        QLocalSocket* gone = m_virtual.release();
        gone->disconnect(this);
        // Deletion is put off because this handler runs inside a signal of the same socket.
        gone->deleteLater();
    });
    m_virtual->connectToServer(socketPath);
    if (!m_virtual->waitForConnected(1000)) {
        DropVirtual();
        return false;
    }
    // the subscription is confirmed before the reader counts as registered, so no
    // report the mouse sends from then on is missed
    m_virtual->write("subscribe\n");
    if (!m_virtual->waitForBytesWritten(1000) || !m_virtual->waitForReadyRead(1000) || !m_virtual->canReadLine() ||
        m_virtual->readLine().trimmed() != "ok") {
        DropVirtual();
        return false;
    }
    // Connected only now, so that the "ok" line is read by the handshake and not by ReadVirtual.
    QObject::connect(m_virtual.get(), &QLocalSocket::readyRead, this, [this] { ReadVirtual(); });
    ReadVirtual();  // reports that came with the confirmation
    return true;
}

void RawInputReader::ReadVirtual() {
    // m_virtual is tested on each turn because delivering a report may drop the socket. An
    // incomplete line stays buffered until the rest arrives.
    while (m_virtual && m_virtual->canReadLine()) {
        const QString line = QString::fromLatin1(m_virtual->readLine()).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '));
        // "input 1209 0001 0a01" delivers the bytes 0A 01 under VIRTUAL:VID_1209&PID_0001; a line
        // of another shape is skipped.
        if (parts.size() != 4 || parts[0] != QStringLiteral("input")) continue;
        const QByteArray report = QByteArray::fromHex(parts[3].toLatin1());
        if (report.isEmpty()) continue;
        m_deliver(report, QStringLiteral("VIRTUAL:VID_%1&PID_%2").arg(parts[1], parts[2]).toUpper());
    }
}

}  // namespace orvane
