#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "RawInputReader.h"
#include "TestApplication.h"

using namespace orvane;

namespace {

// A hidraw class folder and device folder of our own; the device nodes are pipes.
class HidrawReader : public testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        qunsetenv("TAMSEL_DEVICE");
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("dev"));
    }

    void AddNode(const QString& node, const QByteArray& descriptorHex, const QByteArray& hidId) {
        const QString device = m_root.path() + QStringLiteral("/class/") + node + QStringLiteral("/device");
        QDir().mkpath(device);
        Write(device + QStringLiteral("/report_descriptor"), QByteArray::fromHex(descriptorHex));
        Write(device + QStringLiteral("/uevent"), "DRIVER=hid-generic\nHID_ID=" + hidId + "\nHID_NAME=test\n");
        ASSERT_EQ(mkfifo(QFile::encodeName(DevicePath(node)).constData(), 0600), 0);
    }
    QString DevicePath(const QString& node) const { return m_root.path() + QStringLiteral("/dev/") + node; }
    std::unique_ptr<RawInputReader> MakeReader() {
        return std::make_unique<RawInputReader>(
            [this](const QByteArray& r, const QString& name) { delivered.emplace_back(r, name); },
            m_root.path() + QStringLiteral("/class"), m_root.path() + QStringLiteral("/dev"));
    }
    void RemoveNode(const QString& node) {
        ASSERT_TRUE(QFile::remove(DevicePath(node)));
        ASSERT_TRUE(QDir(m_root.path() + QStringLiteral("/class/") + node).removeRecursively());
    }
    // The mouse's side of a node: fails when the reader does not hold the node open.
    int OpenAsMouse(const QString& node) const {
        return open(QFile::encodeName(DevicePath(node)).constData(), O_WRONLY | O_NONBLOCK);
    }
    // Writes one report into a node the reader holds and waits until it is delivered.
    void Send(int mouse, const QByteArray& report) {
        const size_t before = delivered.size();
        ASSERT_EQ(write(mouse, report.constData(), size_t(report.size())), report.size());
        EXPECT_TRUE(Until([&] { return delivered.size() > before; }));
    }
    // Runs the event loop until `done`, for a second at most.
    static bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return done();
    }

    std::vector<std::pair<QByteArray, QString>> delivered;

private:
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir m_root;
};

// Descriptors of the interfaces a mouse may show.
const QByteArray kBootMouse =
    "05010902a1010901a100050919012903150025019503750181029501750581010501093009311581257f750895028106c0c0";
// a keyboard whose LED output uses usage page 0x0008 inside its collection
const QByteArray kKeyboard =
    "05010906a101050719e029e715002501750195088102950175088101050819012905950575019102950175039101050719002965"
    "15002565750895068100c0";
const QByteArray kNotification = "050809eea101150026ff0075089507850709f18102850509f0b102c0";
const QByteArray kReport = QByteArray::fromHex("0702030000000000");

TEST_F(HidrawReader, ReadsOnlyNodesWithTheNotificationCollectionAndNamesTheirIdentifiers) {
    const struct {
        const char* node;
        QByteArray descriptor;
        QByteArray hidId;
        bool read;
    } nodes[] = {
        // a mouse with onboard memory: three interfaces with the same identifiers
        {"hidraw0", kBootMouse, "0003:00001209:00000001", false},
        {"hidraw1", kKeyboard, "0003:00001209:00000001", false},
        {"hidraw2", kNotification, "0003:00001209:00000001", true},
        // one interface with both collections
        {"hidraw3", kBootMouse + kNotification, "0003:00001209:00000003", true},
        {"hidraw4", kBootMouse, "0003:0000046D:0000C077", false},
    };
    for (const auto& n : nodes) AddNode(QString::fromLatin1(n.node), n.descriptor, n.hidId);
    auto reader = MakeReader();
    ASSERT_TRUE(reader->Register());
    for (const auto& n : nodes) {
        const int mouse = OpenAsMouse(QString::fromLatin1(n.node));
        EXPECT_EQ(mouse >= 0, n.read) << n.node;
        if (mouse < 0) continue;
        Send(mouse, kReport);
        close(mouse);
    }
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].first, kReport);
    EXPECT_TRUE(delivered[0].second.endsWith(QStringLiteral("/DEV/HIDRAW2#VID_1209&PID_0001")))
        << delivered[0].second.toStdString();
    EXPECT_TRUE(delivered[1].second.endsWith(QStringLiteral("/DEV/HIDRAW3#VID_1209&PID_0003")))
        << delivered[1].second.toStdString();
}

// Unplugged, the mouse takes its node with it; plugged in again, it comes back
// on a new node, which the reader finds without being asked.
TEST_F(HidrawReader, LetsGoOfANodeThatWentAwayAndPicksUpTheMousesNextOne) {
    AddNode(QStringLiteral("hidraw2"), kNotification, "0003:00001209:00000001");
    auto reader = MakeReader();
    ASSERT_TRUE(reader->Register());
    const int before = OpenAsMouse(QStringLiteral("hidraw2"));
    ASSERT_GE(before, 0);
    Send(before, kReport);
    close(before);
    EXPECT_TRUE(Until([&] {
        const int fd = OpenAsMouse(QStringLiteral("hidraw2"));
        if (fd >= 0) close(fd);
        return fd < 0;
    })) << "the reader still holds the node that went away";
    RemoveNode(QStringLiteral("hidraw2"));

    AddNode(QStringLiteral("hidraw3"), kNotification, "0003:00001209:00000001");
    int after = -1;
    EXPECT_TRUE(Until([&] { return (after = OpenAsMouse(QStringLiteral("hidraw3"))) >= 0; }))
        << "the new node was not picked up";
    if (after < 0) return;
    Send(after, kReport);
    close(after);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_TRUE(delivered[1].second.endsWith(QStringLiteral("/DEV/HIDRAW3#VID_1209&PID_0001")))
        << delivered[1].second.toStdString();
}

}  // namespace
