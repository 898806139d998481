/*
 * Checks who gets a mouse's lock, who is refused and with what words, and what a later holder
 * learns of an earlier one. Where a rival has to wait, die or act as another user it is a forked
 * process, and pipes keep its steps in order with the parent's. MouseLockTest points TAMSEL_DEVICE
 * at a socket path that also decides the lock file, while SharedVirtualLockTest names the file
 * itself. The other tests cover the pace of finishing an interrupted transfer and the reading of
 * ORVANE_MOUSE_WAIT.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "HoldingProcess.h"
#include "InterruptedTransfer.h"
#include "MouseLock.h"
#include "OtherAccount.h"
#include "RecordingHid.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr DeviceAddress kModel{0x1209, 0x0001};

// Each test locks a virtual mouse's socket of its own.
class MouseLockTest : public testing::Test {
protected:
    // The variable has to be set before a test forks, because the child inherits it and finds the
    // same lock file through it.
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("mouse-lock-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        setenv("TAMSEL_DEVICE", ("virtual:" + (m_folder / "mouse").string()).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TAMSEL_DEVICE");
        unsetenv("ORVANE_MOUSE_WAIT");
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
};

// A child process that runs `work` once told to go (Go), and exits with 0 when
// it returns true. Started before the parent locks, so that it holds none of
// the parent's descriptors.
class Child {
public:
    explicit Child(const std::function<bool()>& work) {
        if (pipe(m_go) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // With this copy closed, a parent that ends without calling Go makes the read return
            // 0, and the child exits with 1 instead of waiting for ever.
            close(m_go[1]);
            char go;
            _exit(read(m_go[0], &go, 1) == 1 && work() ? 0 : 1);
        }
        close(m_go[0]);
    }
    ~Child() {
        // kill with a pid of -1 would signal every process this user may signal, so a child that
        // never started or was already reaped must not get there.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            ExitStatus();
        }
    }
    void Go() {
        const ssize_t sent = write(m_go[1], "g", 1);
        (void)sent;
        close(m_go[1]);
    }
    bool Running() const { return waitpid(m_pid, nullptr, WNOHANG) == 0; }
    // Blocks until the child ends and gives -1 for one ended by a signal. Clearing m_pid keeps the
    // destructor from killing a process that has since been given the same id.
    int ExitStatus() {
        int status = -1;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t Pid() const { return m_pid; }

private:
    int m_go[2] = {-1, -1};
    pid_t m_pid = -1;
};

TEST_F(MouseLockTest, ASecondWriterWaitsForTheFirstAndThenGetsTheMouse) {
    Child second([] {
        std::string why;
        return MouseLock::Acquire(kModel, "second", 10s, why).has_value();
    });
    std::string whyNot;
    auto first = MouseLock::Acquire(kModel, "first", 0ms, whyNot);
    ASSERT_TRUE(first) << whyNot;
    second.Go();
    // Time for the child to reach its wait; had it got the lock at once, it would normally have
    // ended by now and Running would be false.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(second.Running()) << "the second writer did not wait";
    first.reset();
    EXPECT_EQ(second.ExitStatus(), 0);
    const auto third = MouseLock::Acquire(kModel, "third", 0ms, whyNot);
    ASSERT_TRUE(third) << whyNot;
    EXPECT_FALSE(third->HolderDied()) << "the holders before let go cleanly";
}

TEST_F(MouseLockTest, AWaitThatRunsOutNamesTheHolder) {
    std::string whyNot;
    const auto holder = MouseLock::Acquire(kModel, "orvanectl write-all", 0ms, whyNot);
    ASSERT_TRUE(holder) << whyNot;
    EXPECT_FALSE(MouseLock::Acquire(kModel, "Orvane2 Apply", 100ms, whyNot));
    EXPECT_EQ(whyNot,
              "the mouse is busy: orvanectl write-all (process " + std::to_string(getpid()) + ") holds it");
}

TEST_F(MouseLockTest, AHolderThatDiesLetsGoAtOnce) {
    // the child says when it holds the lock: probing for it from here could
    // take the lock at the moment the child tries it once
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string whyNot;
        auto lock = MouseLock::Acquire(kModel, "child", 0ms, whyNot);
        if (!lock) _exit(1);
        if (write(held[1], "h", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    // If the child exits without the lock, the read below sees the end of the pipe only when this
    // copy is closed too; otherwise the test would hang.
    close(held[1]);
    char byte = 0;
    const bool childHolds = read(held[0], &byte, 1) == 1;
    close(held[0]);
    std::string whyNot;
    // Nothing before the waitpid may leave the test, or the paused child would be left behind. So
    // these are EXPECTs, and the assertion on childHolds comes later.
    if (childHolds) {
        EXPECT_FALSE(MouseLock::Acquire(kModel, "parent", 0ms, whyNot));
        EXPECT_THAT(whyNot, HasSubstr("child"));
    }
    // SIGKILL lets no destructor run, so the lock goes with the child's descriptors. The waitpid
    // makes sure the child is gone before the lock is tried without a wait.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(childHolds);
    const auto lock = MouseLock::Acquire(kModel, "parent", 0ms, whyNot);
    ASSERT_TRUE(lock) << whyNot;
    EXPECT_TRUE(lock->HolderDied());
}

// The segment a dead holder may have left open takes at most a segment's worth
// of data reports, each after its pause, the first after the longest pause.
TEST(InterruptedTransferTest, FillsASegmentWithEmptyReportsAtTheProtocolsPace) {
    test::RecordingHid hid;
    // hid is both the entry points and what pauses, so one list keeps the order of reports and
    // pauses: event 0 is the first pause, report i is event 1 + 2i and its pause 2 + 2i, for
    // example 7 and 8 for i = 3.
    FinishInterruptedTransfer(hid.EntryPoints(), kModel, hid);
    ASSERT_EQ(hid.events.size(), size_t(1 + 2 * kDataReportsPerSegment));
    EXPECT_EQ(hid.events[0].kind, test::RecordingHid::Event::Pause);
    EXPECT_EQ(hid.events[0].ms, kFirstSegmentHeaderPauseMs);
    for (int i = 0; i < kDataReportsPerSegment; ++i) {
        const auto& sent = hid.events[size_t(1 + 2 * i)];
        EXPECT_EQ(sent.kind, test::RecordingHid::Event::Set);
        EXPECT_EQ(sent.report, (Report{kReportId}));
        EXPECT_EQ(hid.events[size_t(2 + 2 * i)].ms, kReportPauseMs);
    }
}

TEST_F(MouseLockTest, EachVirtualMouseHasALockBesideItsSocket) {
    EXPECT_EQ(MouseLock::VirtualMouseLockFile(), m_folder / "mouse.lock");
    unsetenv("TAMSEL_DEVICE");
    EXPECT_EQ(MouseLock::VirtualMouseLockFile(), std::nullopt) << "a mouse on the bus is locked by its node";
}

TEST_F(MouseLockTest, WhatAnotherProgramWroteIntoTheLockFileIsShownEscaped) {
    const std::filesystem::path file = *MouseLock::VirtualMouseLockFile();
    // This holder uses flock directly and writes no process id, which is why the expected message
    // has none.
    const test::HoldingProcess other([&] {
        const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // The literal is split because a hex escape takes all the hex digits that follow: in one
        // piece, \x9B31 would be read as a single escape.
        const std::string text =
            "evil\x1B[2J\xC2\x9B"
            "31m\n";
        return fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size()) &&
               flock(fd, LOCK_EX) == 0;
    });
    ASSERT_TRUE(other.Holds());
    std::string whyNot;
    EXPECT_FALSE(MouseLock::Acquire(kModel, "Orvane2 Apply", 0ms, whyNot));
    EXPECT_EQ(whyNot, "the mouse is busy: evil\\x1B[2J\\xC2\\x9B31m holds it");
}

TEST_F(MouseLockTest, OnlyWhoMayConnectToTheVirtualMouseMayLockIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as nobody";
    const std::filesystem::path socketPath = m_folder / "mouse";
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Others may pass through the folder, so nobody's refusal comes from the socket's mode and not
    // from the path.
    chmod(m_folder.c_str(), 0755);
    chmod(socketPath.c_str(), 0600);
    EXPECT_TRUE(test::AsNobody([] {
        std::string whyNot;
        return !MouseLock::Acquire(kModel, "nobody", 0ms, whyNot) &&
               whyNot.find("this user may not use the virtual mouse") == 0;
    })) << "nobody took the lock of a virtual mouse it may not connect to";
    chmod(socketPath.c_str(), 0660);
    std::string whyNot;
    ASSERT_TRUE(MouseLock::Acquire(kModel, "root", 0ms, whyNot)) << whyNot;
    struct stat status {};
    ASSERT_EQ(stat((socketPath.string() + ".lock").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0660u) << "the lock file is open to others than the socket";
    close(listener);
}

TEST_F(MouseLockTest, AProcessNeverWaitsForALockItHolds) {
    std::string whyNot;
    auto held = MouseLock::Acquire(kModel, "Orvane2 Apply", 0ms, whyNot);
    ASSERT_TRUE(held) << whyNot;
    EXPECT_TRUE(MouseLock::HeldHere());
    // refused at once, however long the caller would wait
    auto again = std::async(std::launch::async, [&] {
        std::string why;
        return MouseLock::Acquire(kModel, "Orvane2 profile choice", 1h, why) ? std::string() : why;
    });
    // The call would wait up to an hour, so being ready within ten seconds shows that it was
    // refused and did not queue. A second thread counts as the same process here.
    ASSERT_EQ(again.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(again.get(),
              "the mouse is busy: Orvane2 Apply (process " + std::to_string(getpid()) + ") holds it");
    held.reset();
    EXPECT_FALSE(MouseLock::HeldHere());
    EXPECT_TRUE(MouseLock::Acquire(kModel, "Orvane2 profile choice", 0ms, whyNot)) << whyNot;
}

// `work` as the user nobody: true when it returned true.
std::function<bool()> AsNobody(std::function<bool()> work) {
    return [work] {
        constexpr uid_t kNobody = 65534;
        // The order matters: after setuid the process may no longer change its groups. The change
        // cannot be undone, so this belongs in a forked child. If a step fails, work does not run
        // and the result is false.
        return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && work();
    };
}

// A virtual mouse open to every account has its lock file in a sticky folder
// open to all; root and a user, each of whom may have made the file, share it.
class SharedVirtualLockTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
        m_folder = std::filesystem::temp_directory_path() / ("shared-lock-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        chmod(m_folder.c_str(), 01777);
        m_file = m_folder / "mouse.lock";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

TEST_F(SharedVirtualLockTest, AReadOnlyFileOfAnotherOwnerStillLocks) {
    std::ofstream(m_file) << "";
    // Root owns the file, so 0644 leaves nobody with read access alone; flock does not need a
    // descriptor open for writing.
    chmod(m_file.c_str(), 0644);
    Child nobody(AsNobody([&] {
        std::string whyNot;
        const auto lock = MouseLock::AcquireFile(m_file, "nobody", 0ms, whyNot, 0666);
        if (!lock) std::fprintf(stderr, "%s\n", whyNot.c_str());
        return lock.has_value();
    }));
    nobody.Go();
    EXPECT_EQ(nobody.ExitStatus(), 0);
}

TEST_F(SharedVirtualLockTest, UsersAndRootExcludeEachOtherWhoeverMadeTheFile) {
    for (const bool nobodyFirst : {true, false}) {
        // With the file gone, whoever locks first also creates it: nobody in the first round, root
        // in the second.
        std::filesystem::remove(m_file);
        int took[2];
        ASSERT_EQ(pipe(took), 0);
        // nobody takes the mouse, or finds it busy, says which, and holds on
        Child nobody(AsNobody([&] {
            std::string why;
            const auto lock = MouseLock::AcquireFile(m_file, "nobody", 0ms, why, 0666);
            const char got = lock ? 'y' : 'n';
            if (write(took[1], &got, 1) != 1) return false;
            // Holds on until ~Child kills the process at the end of the round, so the result goes
            // through the pipe and not the exit status.
            pause();
            return true;
        }));
        // Comes after the fork, as the child needs its own copy. With this one closed, a child
        // that dies early makes the read below return 0 and fail the test instead of hanging.
        close(took[1]);
        std::string whyNot;
        std::optional<MouseLock> root;
        if (!nobodyFirst) {
            root = MouseLock::AcquireFile(m_file, "root", 0ms, whyNot, 0666);
            ASSERT_TRUE(root) << whyNot;
        }
        nobody.Go();
        char got = 0;
        ASSERT_EQ(read(took[0], &got, 1), 1);
        close(took[0]);
        if (nobodyFirst) {
            EXPECT_EQ(got, 'y');
            EXPECT_FALSE(MouseLock::AcquireFile(m_file, "root", 0ms, whyNot, 0666));
            EXPECT_EQ(whyNot,
                      "the mouse is busy: nobody (process " + std::to_string(nobody.Pid()) + ") holds it");
        } else {
            EXPECT_EQ(got, 'n') << "nobody got the mouse root holds";
        }
    }
}

TEST(MouseLockWaitTest, OnlyAWholeNumberOfSecondsChangesTheWait) {
    // A null value means an unset variable. 0 and 86400 are the ends of the accepted range, 100000
    // lies above it, and the last value does not fit into 64 bits. A rejected value gives the
    // default, not the nearest limit.
    const struct {
        const char* value;
        std::chrono::milliseconds wait;
    } cases[] = {{nullptr, MouseLock::kDefaultWait},
                 {"5", 5s},
                 {"0", 0s},
                 {"", MouseLock::kDefaultWait},
                 {"86400", 86400s},
                 {"-1", MouseLock::kDefaultWait},
                 {"2s", MouseLock::kDefaultWait},
                 {"100000", MouseLock::kDefaultWait},
                 {"99999999999999999999", MouseLock::kDefaultWait}};
    for (const auto& c : cases) {
        if (c.value)
            setenv("ORVANE_MOUSE_WAIT", c.value, 1);
        else
            unsetenv("ORVANE_MOUSE_WAIT");
        EXPECT_EQ(MouseLock::ConfiguredWait(), c.wait) << (c.value ? c.value : "unset");
    }
    unsetenv("ORVANE_MOUSE_WAIT");
}

TEST(MouseLockWaitTest, ABadValueIsNamedOnceOnStandardError) {
    setenv("ORVANE_MOUSE_WAIT", "5s", 1);
    // Two calls must give one message. When both tests of this suite run in one process, other bad
    // values have been read before, so a single message per process would not pass.
    testing::internal::CaptureStderr();
    MouseLock::ConfiguredWait();
    MouseLock::ConfiguredWait();
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("ORVANE_MOUSE_WAIT");
    EXPECT_EQ(said,
              std::string(program_invocation_short_name) +
                  ": ORVANE_MOUSE_WAIT=5s is not a whole number of seconds from 0 to 86400; waiting 60 s\n");
}

}  // namespace
}  // namespace orvane
