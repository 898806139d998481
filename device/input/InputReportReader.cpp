/*
 * Gathers input reports from hidraw nodes or from the virtual mouse's socket behind one epoll
 * descriptor. Register picks the source: with a socket path it subscribes and sets up a retry
 * timer, otherwise it watches the device folder and then scans the nodes already there. Drain asks
 * epoll what is ready, hands the descriptor to the matching reader and repeats until nothing is
 * ready. Stream bytes gather in m_virtualPending until a line is whole, and m_early holds reports
 * that arrived with a subscription until Drain can return them.
 */
#include "InputReportReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/timerfd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "HidrawIdentifiers.h"
#include "LocalSocket.h"
#include "ReportDescriptor.h"
#include "VirtualMouseSocket.h"

namespace orvane {

namespace {

constexpr uint16_t kNotificationPage = 0x0008;
constexpr uint16_t kNotificationUsage = 0x00EE;
constexpr time_t kResubscribeSeconds = 2;
constexpr size_t kLongestReport = 64;
constexpr int kSubscribeTimeoutMs = 1000;
constexpr size_t kLongestLine = 4096;        // the stream's lines are short; more is not the virtual mouse
constexpr size_t kLongestDescriptor = 4096;  // the kernel's limit for a report descriptor

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "VID_VVVV&PID_PPPP" of the node's HID device.
std::string IdentifiersOf(const std::string& sysNode) {
    const auto ids = HidrawIdentifiers(sysNode);
    if (!ids) return {};
    char text[40];
    std::snprintf(text, sizeof text, "VID_%04X&PID_%04X", unsigned(ids->vendor), unsigned(ids->product));
    return text;
}

// `opened` is told apart from the result because an empty vector could also come from a file that
// opened but held nothing. The read normally meets the end of the file early, so gcount() gives
// the true length.
std::vector<uint8_t> ReadDescriptorFile(const std::string& path, bool& opened) {
    std::ifstream file(path, std::ios::binary);
    opened = bool(file);
    std::vector<uint8_t> bytes(kLongestDescriptor);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(file.gcount()));
    return bytes;
}

// Reads into `pending` until it holds a whole line or the time is up.
bool AwaitLine(int fd, std::string& pending, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pending.find('\n') == std::string::npos) {
        // The time left is worked out anew in each round, so a peer that sends a few bytes at a
        // time cannot stretch the wait beyond the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) return false;
        char buffer[256];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        // The length is checked before the new piece is added, so `pending` can grow to at most
        // 4096 + 256 bytes.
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

// Two digits make one byte, so "07020A" gives 7, 2, 10. An odd length or one bad pair refuses the
// whole text rather than returning part of a report.
std::optional<std::vector<uint8_t>> FromHex(const std::string& text) {
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const auto byte = HexNumber(text.substr(i, 2));
        if (!byte) return std::nullopt;
        bytes.push_back(uint8_t(*byte));
    }
    return bytes;
}

// "input VVVV PPPP HEX" of the virtual mouse's stream.
std::optional<InputReport> ParseInputLine(const std::string& line) {
    std::istringstream words(line);
    std::string kind, vendor, product, hex, more;
    // The attempt to read a fifth word has to fail, so extra words refuse the line. "input 1209
    // 0001 0702" gives the bytes 07 02 from "VIRTUAL:VID_1209&PID_0001".
    if (!(words >> kind >> vendor >> product >> hex) || (words >> more) || kind != "input")
        return std::nullopt;
    auto bytes = FromHex(hex);
    if (!bytes) return std::nullopt;
    return InputReport{std::move(*bytes), Upper("VIRTUAL:VID_" + vendor + "&PID_" + product)};
}

// An interrupted call counts as "nothing now": the descriptor stays in the epoll set and is
// reported again if data still waits.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

InputReportReader::InputReportReader(std::string hidrawClassFolder, std::string deviceFolder)
    : m_hidrawClassFolder(std::move(hidrawClassFolder)),
      m_deviceFolder(std::move(deviceFolder)),
      m_ready(epoll_create1(EPOLL_CLOEXEC)) {}

// Without EPOLLET the watch is level-triggered: a descriptor with unread data keeps the owner's
// descriptor readable. The stored number is what Drain() compares to find the right reader.
void InputReportReader::Watch(int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    epoll_ctl(m_ready.Get(), EPOLL_CTL_ADD, fd, &event);
}

bool InputReportReader::Register() {
    if (!m_ready) return false;
    m_socketPath = VirtualMouseSocket().value_or("");
    if (!m_socketPath.empty()) {
        // The timer is made before the first attempt, so a failed subscription still leaves
        // something that wakes the owner to try again.
        m_resubscribe.Reset(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
        if (m_resubscribe) Watch(m_resubscribe.Get());
        const bool subscribed = SubscribeVirtual();
        ArmResubscribe(!subscribed);
        return subscribed;
    }
    // watched before the scan, so that no node made in between is missed
    WatchDeviceFolder();
    return ScanHidraw();
}

std::vector<InputReport> InputReportReader::Drain() {
    std::vector<InputReport> reports = std::move(m_early);
    m_early.clear();
    epoll_event events[16];
    int n;
    // A timeout of 0 keeps this from blocking. Up to 16 descriptors are handled in a round, and
    // the loop asks again because handling one may add others, such as a new node or a new
    // subscription.
    while ((n = epoll_wait(m_ready.Get(), events, 16, 0)) > 0) {
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == m_deviceFolderEvents.Get()) {
                ReadDeviceFolderEvents();
            } else if (fd == m_resubscribe.Get()) {
                uint64_t expirations;
                // The expiration count must be read even when it is not used: an unread timer
                // stays readable and this loop would not end.
                if (read(fd, &expirations, sizeof expirations) > 0 && !m_virtual && SubscribeVirtual())
                    ArmResubscribe(false);
            } else if (fd == m_virtual.Get()) {
                ReadVirtual(reports);
            } else {
                ReadHidraw(fd, reports);
            }
        }
        // A subscription made in this round may have brought reports along; they are added before
        // the next round reads more from the new socket.
        std::move(m_early.begin(), m_early.end(), std::back_inserter(reports));
        m_early.clear();
    }
    return reports;
}

// If the watch cannot be set up, the local descriptor closes itself and the reader goes on with
// the nodes the scan finds.
void InputReportReader::WatchDeviceFolder() {
    OwnedDescriptor fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    // the kernel makes a node (IN_CREATE) before udev grants the seat's user
    // access to it (IN_ATTRIB)
    if (!fd || inotify_add_watch(fd.Get(), m_deviceFolder.c_str(), IN_CREATE | IN_ATTRIB) < 0) return;
    m_deviceFolderEvents = std::move(fd);
    Watch(m_deviceFolderEvents.Get());
}

void InputReportReader::ReadDeviceFolderEvents() {
    // The events are read in place through a cast, so the buffer needs the alignment of
    // inotify_event.
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(m_deviceFolderEvents.Get(), buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a 16-byte header followed by `len` bytes of padded name, so
            // a name field of 16 moves `at` on by 32. An event without a name does not say which
            // node it means and is passed over.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0) continue;
            const std::string entry = event->name;
            // Creation and a change of access both lead here; whichever comes first with the node
            // readable opens it, and the later one finds it in m_nodes.
            if (entry.rfind("hidraw", 0) == 0) TryHidraw(entry);
        }
    }
}

bool InputReportReader::ScanHidraw() {
    std::error_code failed;
    // With the error code, a class folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_hidrawClassFolder, failed))
        TryHidraw(entry.path().filename().string());
    return !m_nodes.empty();
}

void InputReportReader::TryHidraw(const std::string& entry) {
    const std::string devicePath = m_deviceFolder + '/' + entry;
    if (m_nodes.count(devicePath)) return;
    const std::string sysNode = m_hidrawClassFolder + '/' + entry;
    bool opened = false;
    // The descriptor comes from sysfs, so a node without the notification collection is turned
    // away before its device file is opened.
    const std::vector<uint8_t> descriptor = ReadDescriptorFile(sysNode + "/device/report_descriptor", opened);
    if (!opened || !HasApplicationCollection(descriptor.data(), descriptor.size(), kNotificationPage,
                                             kNotificationUsage))
        return;
    const std::string ids = IdentifiersOf(sysNode);
    if (ids.empty()) return;
    OwnedDescriptor fd(open(devicePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return;  // no access (yet): the udev rule grants it to the seat's user
    // Moving the owner into the map leaves the descriptor number unchanged, so the watch set here
    // stays valid. O_NONBLOCK matters too: ReadHidraw() reads until the node would block.
    Watch(fd.Get());
    m_nodes[devicePath] = HidrawNode{std::move(fd), Upper(devicePath + '#' + ids)};
}

// Nodes are keyed by path while epoll gives a number, hence the search. A number that belongs to
// no node is ignored.
void InputReportReader::ReadHidraw(int fd, std::vector<InputReport>& reports) {
    auto it = m_nodes.begin();
    while (it != m_nodes.end() && it->second.fd.Get() != fd) ++it;
    if (it == m_nodes.end()) return;
    for (;;) {
        uint8_t report[kLongestReport];
        // hidraw hands over one report per read, so `n` is that report's length and the loop takes
        // the queued reports one by one. Those read before a failure are still returned.
        const ssize_t n = read(fd, report, sizeof report);
        if (n < 0 && WouldBlock(errno)) return;
        if (n <= 0) {
            // unplugged: the node has gone with its mouse, whose next node the folder announces
            m_nodes.erase(it);
            return;
        }
        reports.push_back({std::vector<uint8_t>(report, report + n), it->second.name});
    }
}

// The connection stays in a local owner until the handshake is complete, so a failure at any step
// closes it and leaves m_virtual as it was.
bool InputReportReader::SubscribeVirtual() {
    OwnedDescriptor fd(ConnectLocalSocket(m_socketPath));
    if (!fd) return false;
    // the subscription is confirmed before the reader counts as registered, so no
    // report the mouse sends from then on is missed
    static constexpr char kSubscribe[] = "subscribe\n";
    std::string pending;
    // The size less one leaves out the string's closing zero. MSG_NOSIGNAL turns a peer that has
    // already closed into a failed send instead of a SIGPIPE that could end the process. The
    // socket becomes non-blocking last, because ReadVirtual() reads until nothing is left.
    if (send(fd.Get(), kSubscribe, sizeof kSubscribe - 1, MSG_NOSIGNAL) != ssize_t(sizeof kSubscribe - 1) ||
        !AwaitLine(fd.Get(), pending, kSubscribeTimeoutMs) || TakeLine(pending) != "ok" ||
        fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) | O_NONBLOCK) != 0)
        return false;
    m_virtual = std::move(fd);
    // One receive may bring "ok" and the start of a report line together; what follows "ok" must
    // be kept or that report would be lost or cut.
    m_virtualPending = std::move(pending);
    Watch(m_virtual.Get());
    TakeVirtualLines(m_early);  // reports that came with the confirmation
    return true;
}

void InputReportReader::ReadVirtual(std::vector<InputReport>& reports) {
    char buffer[1024];
    ssize_t got;
    while ((got = recv(m_virtual.Get(), buffer, sizeof buffer, 0)) > 0)
        m_virtualPending.append(buffer, size_t(got));
    // the virtual mouse went away; the reader subscribes again when it is back
    const bool gone = got == 0 || (got < 0 && !WouldBlock(errno));
    // Whole lines are taken before the connection is given up, so reports sent just before the
    // peer closed still reach the caller.
    TakeVirtualLines(reports);
    // no line end in sight: this is not the virtual mouse talking
    if (gone || m_virtualPending.size() > kLongestLine) VirtualGone();
}

// A line that does not parse is dropped without ending the subscription.
void InputReportReader::TakeVirtualLines(std::vector<InputReport>& reports) {
    while (const auto line = TakeLine(m_virtualPending))
        if (auto report = ParseInputLine(*line)) reports.push_back(std::move(*report));
}

void InputReportReader::VirtualGone() {
    m_virtual.Reset();  // closing it also takes it out of the epoll set
    m_virtualPending.clear();
    ArmResubscribe(true);
}

void InputReportReader::ArmResubscribe(bool armed) {
    if (!m_resubscribe) return;
    itimerspec every{};
    // it_value sets the first expiry and it_interval the repeats; with the first alone there would
    // be a single retry. Both left at zero disarm the timer.
    if (armed) every.it_interval.tv_sec = every.it_value.tv_sec = kResubscribeSeconds;
    timerfd_settime(m_resubscribe.Get(), 0, &every, nullptr);
}

}  // namespace orvane
