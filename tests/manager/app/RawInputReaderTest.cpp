#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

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
    // The mouse's side of a node: fails when the reader does not hold the node open.
    int OpenAsMouse(const QString& node) const {
        return open(QFile::encodeName(DevicePath(node)).constData(), O_WRONLY | O_NONBLOCK);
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

TEST_F(HidrawReader, ReadsOnlyNodesWithTheNotificationCollectionAndNamesTheirIdentifiers) {
    AddNode("hidraw0", "05010902a101c0" "050809eea1018507c0", "0003:00001209:00000001");
    AddNode("hidraw1", "05010902a101c0", "0003:0000046D:0000C077");
    auto reader = MakeReader();
    ASSERT_TRUE(reader->Register());
    EXPECT_LT(OpenAsMouse("hidraw1"), 0) << "a plain mouse is not read";

    const int mouse = OpenAsMouse("hidraw0");
    ASSERT_GE(mouse, 0);
    const QByteArray report = QByteArray::fromHex("0702030000000000");
    ASSERT_EQ(write(mouse, report.constData(), size_t(report.size())), report.size());
    for (int i = 0; i < 200 && delivered.empty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    close(mouse);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].first, report);
    EXPECT_TRUE(delivered[0].second.endsWith(QStringLiteral("/DEV/HIDRAW0#VID_1209&PID_0001")))
        << delivered[0].second.toStdString();
}

}  // namespace
