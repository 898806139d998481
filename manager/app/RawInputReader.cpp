#include "RawInputReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "LocalSocket.h"
#include "ReportDescriptor.h"
#include "WatchedDescriptor.h"

namespace orvane {

namespace {

constexpr uint16_t kNotificationPage = 0x0008;
constexpr uint16_t kNotificationUsage = 0x00EE;
constexpr int kResubscribeInterval = 2000;
constexpr int kLongestReport = 64;
constexpr int kSubscribeTimeoutMs = 1000;
constexpr size_t kLongestLine = 4096;  // the stream's lines are short; more is not the virtual mouse

QString VirtualSocketPath() {
    const QString device = qEnvironmentVariable("TAMSEL_DEVICE");
    return device.startsWith(QStringLiteral("virtual:")) ? device.mid(8) : QString();
}

// "HID_ID=0003:00001209:00000001" in the node's uevent names its identifiers.
QString IdentifiersOf(const QString& sysNode) {
    QFile uevent(sysNode + QStringLiteral("/device/uevent"));
    if (!uevent.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression id(QStringLiteral("^HID_ID=[0-9A-Fa-f]+:([0-9A-Fa-f]+):([0-9A-Fa-f]+)$"),
                                       QRegularExpression::MultilineOption);
    const auto match = id.match(QString::fromLatin1(uevent.readAll()));
    if (!match.hasMatch()) return {};
    return QStringLiteral("VID_%1&PID_%2")
        .arg(match.captured(1).toUInt(nullptr, 16), 4, 16, QLatin1Char('0'))
        .arg(match.captured(2).toUInt(nullptr, 16), 4, 16, QLatin1Char('0'))
        .toUpper();
}

// Reads into `pending` until it holds a whole line or the time is up.
bool AwaitLine(int fd, std::string& pending, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pending.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) return false;
        char buffer[256];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0 || pending.size() > kLongestLine) return false;
        pending.append(buffer, size_t(got));
    }
    return true;
}

// Takes the first whole line off `pending`, without its line end.
std::optional<std::string> TakeLine(std::string& pending) {
    const size_t end = pending.find('\n');
    if (end == std::string::npos) return std::nullopt;
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

struct RawInputReader::VirtualStream {
    WatchedDescriptor socket;
    std::string pending;
};

struct RawInputReader::HidrawNode {
    WatchedDescriptor node;
    QString name;
};

RawInputReader::RawInputReader(Delivery deliver, QString hidrawClassFolder, QString deviceFolder)
    : m_deliver(std::move(deliver)),
      m_hidrawClassFolder(std::move(hidrawClassFolder)),
      m_deviceFolder(std::move(deviceFolder)) {}

RawInputReader::~RawInputReader() = default;

bool RawInputReader::Register() {
    const QString socketPath = VirtualSocketPath();
    if (!socketPath.isEmpty()) {
        m_resubscribe = std::make_unique<QTimer>();
        m_resubscribe->setInterval(kResubscribeInterval);
        QObject::connect(m_resubscribe.get(), &QTimer::timeout, this, [this, socketPath] {
            if (!m_virtual) SubscribeVirtual(socketPath);
        });
        m_resubscribe->start();
        return SubscribeVirtual(socketPath);
    }
    // watched before the scan, so that no node made in between is missed
    WatchDeviceFolder();
    return ScanHidraw();
}

void RawInputReader::WatchDeviceFolder() {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;
    // the kernel makes a node (IN_CREATE) before udev grants the seat's user
    // access to it (IN_ATTRIB)
    if (inotify_add_watch(fd, QFile::encodeName(m_deviceFolder).constData(), IN_CREATE | IN_ATTRIB) < 0) {
        close(fd);
        return;
    }
    m_deviceFolderEvents =
        std::make_unique<WatchedDescriptor>(fd, this, [this] { ReadDeviceFolderEvents(); });
}

void RawInputReader::ReadDeviceFolderEvents() {
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(m_deviceFolderEvents->Fd(), buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0) continue;
            const QString entry = QFile::decodeName(event->name);
            if (entry.startsWith(QStringLiteral("hidraw"))) TryHidraw(entry);
        }
    }
}

bool RawInputReader::ScanHidraw() {
    const QDir sysClass(m_hidrawClassFolder);
    for (const QString& entry : sysClass.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System))
        TryHidraw(entry);
    return !m_nodes.empty();
}

void RawInputReader::TryHidraw(const QString& entry) {
    const QString devicePath = m_deviceFolder + QLatin1Char('/') + entry;
    if (m_nodes.count(devicePath)) return;
    const QString sysNode = m_hidrawClassFolder + QLatin1Char('/') + entry;
    QFile descriptorFile(sysNode + QStringLiteral("/device/report_descriptor"));
    if (!descriptorFile.open(QIODevice::ReadOnly)) return;
    const QByteArray descriptor = descriptorFile.readAll();
    if (!HasApplicationCollection(reinterpret_cast<const uint8_t*>(descriptor.constData()),
                                  size_t(descriptor.size()), kNotificationPage, kNotificationUsage))
        return;
    const QString ids = IdentifiersOf(sysNode);
    if (ids.isEmpty()) return;
    const int fd = open(QFile::encodeName(devicePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;  // no access (yet): the udev rule grants it to the seat's user
    m_nodes[devicePath].reset(new HidrawNode{{fd, this, [this, devicePath] { ReadHidraw(devicePath); }},
                                             (devicePath + QLatin1Char('#') + ids).toUpper()});
}

void RawInputReader::ReadHidraw(const QString& devicePath) {
    const auto it = m_nodes.find(devicePath);
    if (it == m_nodes.end()) return;
    char report[kLongestReport];
    const ssize_t n = read(it->second->node.Fd(), report, sizeof report);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        // unplugged: the node has gone with its mouse, whose next node the folder announces
        m_nodes.erase(it);
        return;
    }
    const QString name = it->second->name;  // the handler may close this reader
    m_deliver(QByteArray(report, int(n)), name);
}

bool RawInputReader::SubscribeVirtual(const QString& socketPath) {
    const int fd = ConnectLocalSocket(QFile::encodeName(socketPath).toStdString());
    if (fd < 0) return false;
    // the subscription is confirmed before the reader counts as registered, so no
    // report the mouse sends from then on is missed
    static constexpr char kSubscribe[] = "subscribe\n";
    std::string pending;
    if (send(fd, kSubscribe, sizeof kSubscribe - 1, MSG_NOSIGNAL) != ssize_t(sizeof kSubscribe - 1) ||
        !AwaitLine(fd, pending, kSubscribeTimeoutMs) || TakeLine(pending) != "ok" ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
    m_virtual.reset(new VirtualStream{{fd, this, [this] { ReadVirtual(); }}, std::move(pending)});
    ReadVirtual();  // reports that came with the confirmation
    return true;
}

void RawInputReader::ReadVirtual() {
    if (!m_virtual) return;
    char buffer[1024];
    ssize_t got;
    while ((got = recv(m_virtual->socket.Fd(), buffer, sizeof buffer, 0)) > 0)
        m_virtual->pending.append(buffer, size_t(got));
    // the virtual mouse went away; the reader subscribes again when it is back
    const bool gone = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    std::string pending = std::move(m_virtual->pending);
    m_virtual->pending.clear();
    if (gone) m_virtual.reset();
    // whole lines are delivered; a part line waits for the rest
    while (const auto line = TakeLine(pending)) {
        const QStringList parts =
            QString::fromLatin1(line->data(), qsizetype(line->size())).trimmed().split(u' ');
        if (parts.size() != 4 || parts[0] != QStringLiteral("input")) continue;
        const QByteArray report = QByteArray::fromHex(parts[3].toLatin1());
        if (report.isEmpty()) continue;
        m_deliver(report, QStringLiteral("VIRTUAL:VID_%1&PID_%2").arg(parts[1], parts[2]).toUpper());
    }
    if (!m_virtual) return;
    if (pending.size() > kLongestLine) {
        m_virtual.reset();  // no line end in sight: this is not the virtual mouse talking
        return;
    }
    m_virtual->pending = std::move(pending);
}

}  // namespace orvane
