// The lock of a mouse reached through the kernel, on stand-in nodes: a scratch
// sysfs listing and character devices made with mknod, owned by root with mode
// 0600 as a mouse's node is before udev grants the user at the seat an ACL.
#include <acl/libacl.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HolderMarker.h"
#include "MouseLock.h"
#include "OtherAccount.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr DeviceAddress kModel{0x1209, 0x0001};
constexpr DeviceAddress kLoader{0x1209, 0x0002};

// A vendor collection with feature report 5, and a boot mouse without it.
const std::vector<uint8_t> kConfigurationInterface = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x05,
                                                      0x09, 0x01, 0x75, 0x08, 0x95, 0x07, 0xB1, 0x02, 0xC0};
const std::vector<uint8_t> kBootMouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0xC0};

class MouseNodeLock : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to make device nodes and act as nobody";
        char pattern[] = "/tmp/orvane-node-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_folders.hidrawClass = m_root / "sys";
        m_folders.devices = m_root / "dev";
        m_folders.markers = m_root / "lock";
        for (const auto& folder : {m_folders.hidrawClass, m_folders.devices, m_folders.markers})
            fs::create_directory(folder);
        chmod(m_root.c_str(), 0755);
        chmod(m_folders.markers.c_str(), 01777);  // as /run/lock: every account makes files there
    }
    void TearDown() override {
        if (!m_root.empty()) fs::remove_all(m_root);
    }

    // hidrawN of `ids` with `descriptor`; its node a character device (that of
    // /dev/null), root's with mode 0600.
    fs::path Attach(const std::string& name, DeviceAddress ids, const std::vector<uint8_t>& descriptor) {
        const fs::path sys = m_folders.hidrawClass / name / "device";
        fs::create_directories(sys);
        char uevent[64];
        std::snprintf(uevent, sizeof uevent, "HID_ID=0003:%08X:%08X\n", ids.vendor, ids.product);
        std::ofstream(sys / "uevent") << uevent;
        std::ofstream(sys / "report_descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(descriptor.data()), std::streamsize(descriptor.size()));
        const fs::path node = m_folders.devices / name;
        fs::remove(node);
        EXPECT_EQ(mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << std::strerror(errno);
        chmod(node.c_str(), 0600);
        return node;
    }
    // What udev's uaccess does for the user at the seat: an ACL entry with rw.
    static void GrantNobody(const fs::path& node) {
        acl_t acl = acl_from_text("u::rw-,u:nobody:rw-,g::---,m::rw-,o::---");
        ASSERT_NE(acl, nullptr);
        EXPECT_EQ(acl_set_file(node.c_str(), ACL_TYPE_ACCESS, acl), 0) << std::strerror(errno);
        acl_free(acl);
    }
    // True when another open file of `node` cannot be locked now.
    static bool Locked(const fs::path& node) {
        const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        const bool busy = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        return busy;
    }
    std::optional<MouseLock> Take(const std::string& holder, std::chrono::milliseconds wait,
                                  std::string& whyNot) {
        return MouseLock::AcquireNodes(kModel, m_folders, holder, wait, whyNot);
    }
    // A marker in the lock folder for `node` and process `pid`, as a holder makes one.
    fs::path MarkerPath(const fs::path& node, pid_t pid) const {
        struct stat status {};
        stat(node.c_str(), &status);
        return m_folders.markers / ("orvane2-node-" + std::to_string(status.st_dev) + "-" +
                                    std::to_string(status.st_ino) + "." + std::to_string(pid));
    }

    // A child that takes the lock (as nobody when asked), says whether it got it
    // on `said`, and holds it until killed.
    pid_t Holder(const std::string& name, bool asNobody, char& said) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            if (asNobody &&
                (setgroups(0, nullptr) != 0 || setgid(test::kNoGroup) != 0 || setuid(test::kNobody) != 0))
                _exit(1);
            std::string whyNot;
            const auto lock = Take(name, 0ms, whyNot);
            const char got = lock ? 'y' : 'n';
            if (write(pipeEnds[1], &got, 1) != 1) _exit(1);
            if (!lock) {
                const ssize_t written = write(pipeEnds[1], whyNot.data(), whyNot.size());
                (void)written;
                _exit(1);
            }
            pause();
            _exit(0);
        }
        close(pipeEnds[1]);
        said = 'n';
        if (read(pipeEnds[0], &said, 1) != 1) said = 'n';
        // why not, from a child that ends
        char rest[512];
        const ssize_t n = said == 'y' ? 0 : read(pipeEnds[0], rest, sizeof rest);
        m_childSaid = n > 0 ? std::string(rest, size_t(n)) : std::string();
        close(pipeEnds[0]);
        return child;
    }
    static void Kill(pid_t child) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // While `holder` holds the mouse a taker is told `shown` holds it; once the
    // holder is killed, the next taker learns that it died.
    void ExpectNamedThenDied(pid_t holder, const std::string& shown) {
        std::string whyNot;
        EXPECT_FALSE(Take("Orvane2 Apply", 100ms, whyNot));
        EXPECT_EQ(whyNot,
                  "the mouse is busy: " + shown + " (process " + std::to_string(holder) + ") holds it");
        Kill(holder);
        const auto lock = Take("Orvane2 Apply", 0ms, whyNot);
        ASSERT_TRUE(lock) << whyNot;
        EXPECT_TRUE(lock->HolderDied()) << "the holder killed while it held the mouse went unnoticed";
    }

    fs::path m_root;
    MouseLock::Folders m_folders;
    std::string m_childSaid;
};

TEST_F(MouseNodeLock, TheLockIsOnTheConfigurationInterfacesNodeAndNamesItsHolder) {
    const fs::path boot = Attach("hidraw0", kModel, kBootMouse);
    const fs::path configuration = Attach("hidraw1", kModel, kConfigurationInterface);
    const fs::path other = Attach("hidraw2", {0x1209, 0x0003}, kConfigurationInterface);
    char said;
    const pid_t holder = Holder("orvanectl write-all", false, said);
    ASSERT_EQ(said, 'y') << m_childSaid;
    EXPECT_TRUE(Locked(configuration));
    EXPECT_FALSE(Locked(boot)) << "the boot mouse's node is locked";
    EXPECT_FALSE(Locked(other)) << "another model's node is locked";
    ExpectNamedThenDied(holder, "orvanectl write-all");
}

TEST_F(MouseNodeLock, NobodyWhoMayNotOpenTheNodeCanNeitherHoldNorMarkIt) {
    const fs::path node = Attach("hidraw1", kModel, kConfigurationInterface);
    char said;
    const pid_t nobody = Holder("nobody", true, said);
    Kill(nobody);
    EXPECT_EQ(said, 'n') << "nobody took the mouse";
    EXPECT_EQ(m_childSaid,
              "this user may not use the mouse: " + node.string() +
                  " may not be opened (the udev rule 70-orvane2.rules gives the user at the seat "
                  "access)");
    // a marker that nobody plants, as a holder that died would have left it
    ASSERT_TRUE(test::AsNobody([&] {
        std::ofstream(MarkerPath(node, 4242)) << "Orvane2 Apply\n";
        return fs::exists(MarkerPath(node, 4242));
    }));
    std::string whyNot;
    const auto lock = Take("orvanectl status", 0ms, whyNot);
    ASSERT_TRUE(lock) << whyNot;
    EXPECT_FALSE(lock->HolderDied()) << "nobody's marker made the next holder recover a transfer";
    EXPECT_TRUE(Locked(node));
    // nor does it name a holder to waiters
    const int fd = open(node.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(HolderMarker::NameOf(m_folders.markers, fd, 4242), std::nullopt);
    close(fd);
}

TEST_F(MouseNodeLock, AnAccountTheNodesAclAdmitsHoldsItAndItsMarkerCounts) {
    const fs::path node = Attach("hidraw1", kModel, kConfigurationInterface);
    GrantNobody(node);
    char said;
    const pid_t nobody = Holder("orvanectl follow", true, said);
    ASSERT_EQ(said, 'y') << m_childSaid;
    ExpectNamedThenDied(nobody, "orvanectl follow");
}

TEST_F(MouseNodeLock, TheHoldersNameIsShownWithControlCharactersEscaped) {
    Attach("hidraw1", kModel, kConfigurationInterface);
    char said;
    const pid_t holder = Holder(
        "evil\x1B[2J\xC2\x9B"
        "31m\x07",
        false, said);
    ASSERT_EQ(said, 'y') << m_childSaid;
    ExpectNamedThenDied(holder, "evil\\x1B[2J\\xC2\\x9B31m\\x07");
}

TEST_F(MouseNodeLock, ANodeReplacedWhileWaitingIsLetGoAndTheCurrentOneTaken) {
    const fs::path node = Attach("hidraw1", kModel, kConfigurationInterface);
    char said;
    const pid_t holder = Holder("firmware download", false, said);
    ASSERT_EQ(said, 'y') << m_childSaid;
    std::optional<MouseLock> lock;
    std::string whyNot;
    std::thread waiter([&] { lock = Take("orvanectl status", 60s, whyNot); });
    std::this_thread::sleep_for(200ms);
    // the mouse restarts on a new node while the old one is still held
    Attach("hidraw1", kModel, kConfigurationInterface);
    Kill(holder);
    waiter.join();
    ASSERT_TRUE(lock) << whyNot;
    EXPECT_TRUE(Locked(node)) << "the lock is on the node that went";
}

TEST_F(MouseNodeLock, ADownloadTakesTheLoadersNodeIntoItsLock) {
    Attach("hidraw1", kModel, kConfigurationInterface);
    std::string whyNot;
    const auto lock = Take("Orvane2 firmware download", 0ms, whyNot);
    ASSERT_TRUE(lock) << whyNot;
    // the mouse restarts in its loader
    fs::remove_all(m_folders.hidrawClass / "hidraw1");
    fs::remove(m_folders.devices / "hidraw1");
    const fs::path loader = Attach("hidraw2", kLoader, kConfigurationInterface);
    ASSERT_FALSE(Locked(loader));
    ASSERT_TRUE(MouseLock::TakeUpHere(kModel, kLoader, 0ms, whyNot)) << whyNot;
    EXPECT_TRUE(Locked(loader));
    // another program's download that finds the mouse in its loader waits
    const pid_t other = fork();
    if (other == 0) {
        std::string why;
        auto mine = MouseLock::AcquireNodes(kModel, m_folders, "orvanectl firmware", 0ms, why);
        _exit(mine && !MouseLock::TakeUpHere(kModel, kLoader, 0ms, why) &&
                      why.find("Orvane2 firmware download") != std::string::npos
                  ? 0
                  : 1);
    }
    int status = -1;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the loader's node was not held";
}

}  // namespace
}  // namespace orvane
