// Two programs on one strict mouse: orvanectl commands run at once take turns,
// a writer that dies frees the mouse at once, and a wait that runs out writes
// nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <future>
#include <thread>

#include "CtlFixture.h"
#include "MouseLock.h"
#include "ProgramRun.h"

using namespace orvane::test;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

class SharedMouse : public CtlFixture {
protected:
    SharedMouse() : CtlFixture("orvanectl-shared") {}
    void SetUp() override { StartInProgramFolder(); }

    std::string Device() const { return "TAMSEL_DEVICE=virtual:" + mouse.Socket().string(); }
    ProgramResult Ctl(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
        std::vector<std::string> all = environment;
        all.push_back(Device());
        return RunProgram(folder / "orvanectl", args, all);
    }
    // orvanectl started and left running; its output is dropped.
    pid_t Start(const std::vector<std::string>& args) {
        return StartProgram(folder / "orvanectl", args, {Device()});
    }
    int ReportsTaken() {
        const std::string counters = Mouse("counters");
        // In "ok reports=137 sets=..." the match is at 3, and the 8 characters of "reports=" lead
        // to the number at 11, where atoi stops at the next space. An answer without the field
        // gives -1, below any real count, so a loop waiting for reports goes on.
        const size_t at = counters.find("reports=");
        return at == std::string::npos ? -1 : std::atoi(counters.c_str() + at + 8);
    }
    void ExpectNoEarlyReport() { EXPECT_THAT(Mouse("counters"), HasSubstr(" early=0 refused=0 ")); }
    void ExpectMouseEqualsWorkingFile() {
        const ProgramResult status = Ctl({"status"});
        EXPECT_EQ(status.status, 0) << status.output;
    }
};

TEST_F(SharedMouse, WritersStartedTogetherOrOneAfterTheOtherBothSucceed) {
    const struct {
        std::chrono::milliseconds stagger;
        const char* key;
    } runs[] = {{0ms, "F5"}, {700ms, "F6"}};
    for (const auto& run : runs) {
        ASSERT_EQ(Mouse("clear-log"), "ok");
        // launch::async starts write-all on a thread of its own; a deferred call would run only at
        // get(), after the edit, and the two would not overlap. With 0 ms both go for the mouse
        // together, with 700 ms the edit comes second.
        auto writeAll = std::async(std::launch::async, [&] { return Ctl({"write-all"}); });
        std::this_thread::sleep_for(run.stagger);
        const ProgramResult edit = Ctl({"--profile", "2", "button", "3", "key", run.key});
        const ProgramResult all = writeAll.get();
        EXPECT_EQ(all.status, 0) << all.output;
        EXPECT_EQ(edit.status, 0) << edit.output;
        ExpectNoEarlyReport();
        // Whoever goes first, the new key has to be both on the mouse and in the file. A write-all
        // that read the file before its turn and wrote after the edit would put the old key back
        // and fail here.
        ExpectMouseEqualsWorkingFile();
    }
}

TEST_F(SharedMouse, AWriterKilledMidTransferLeavesTheMouseToTheNext) {
    const pid_t writer = Start({"write-all"});
    ASSERT_GT(writer, 0);
    // Up to 500 rounds of 10 ms, so about 5 seconds, for the transfer to reach 100 reports;
    // killing sooner could hit the writer before it holds the mouse.
    for (int i = 0; i < 500 && ReportsTaken() < 100; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_GE(ReportsTaken(), 100) << "the writer did not get under way";
    kill(writer, SIGKILL);
    // SIGKILL leaves the writer no chance to clean up, and waitpid returns only once it is gone,
    // so the next command does not race a dying process.
    waitpid(writer, nullptr, 0);
    // no wait allowed: the lock must be free the moment its holder is gone
    const ProgramResult next = Ctl({"write-all"}, {"ORVANE_MOUSE_WAIT=0"});
    EXPECT_EQ(next.status, 0) << next.output;
    ExpectMouseEqualsWorkingFile();
}

TEST_F(SharedMouse, AWaitThatRunsOutSaysWhoHoldsTheMouseAndWritesNothing) {
    // Acquire runs in this process and finds the mouse through the environment, so the part after
    // "=" is put there. It is removed again before the first ASSERT, which may leave the test
    // early.
    setenv("TAMSEL_DEVICE", Device().substr(std::string("TAMSEL_DEVICE=").size()).c_str(), 1);
    std::string whyNot;
    const auto holder = orvane::MouseLock::Acquire({0x1209, 0x0001}, "a script", 0ms, whyNot);
    unsetenv("TAMSEL_DEVICE");
    ASSERT_TRUE(holder) << whyNot;
    const std::string before = Slurp(working);
    ASSERT_EQ(Mouse("clear-log"), "ok");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"write-all"}, {"--profile", "2", "button", "3", "key", "F7"}}) {
        const ProgramResult r = Ctl(command, {"ORVANE_MOUSE_WAIT=1"});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("orvanectl: the mouse is busy: a script (process " +
                                        std::to_string(getpid()) + ") holds it"));
    }
    EXPECT_EQ(ReportsTaken(), 0);
    EXPECT_EQ(Slurp(working), before);
}

// A wait that is not a whole number of seconds in range is named, and the
// default taken, rather than taken silently.
TEST_F(SharedMouse, AWaitThatIsNoNumberOfSecondsIsNamed) {
    for (const std::string value : {"5s", "100000"}) {
        const ProgramResult r = Ctl({"write-all"}, {"ORVANE_MOUSE_WAIT=" + value});
        // Nobody else holds the mouse, so the 60 seconds are named in the message but not spent.
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr("orvanectl: ORVANE_MOUSE_WAIT=" + value +
                                        " is not a whole number of seconds from 0 to 86400; waiting 60 s\n"));
    }
}

}  // namespace
