/*
 * Runs firmware downloads against a recording mouse and compares what it was sent, in which order
 * and with which pauses. The double writes each set, get, look for a device and pause into one
 * trace, and a test scripts its status answers, failures and presence beforehand. Codes given to
 * the callback show progress and the one final result. Whatever the outcome, a download that got
 * its claim must put the mouse's own address back into the record and give the claim up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "DeviceRecord.h"
#include "FirmwareDownload.h"
#include "RecordingMouse.h"

namespace orvane {
namespace {

using test::RecordingMouse;

// The mouse has another product number while in its loader. As the address is part of each trace
// line, the traces also show which of the two a report went to.
constexpr DeviceAddress kMouse{0x1209, 0x0001};
constexpr DeviceAddress kLoader{0x1209, 0x0002};

// There is no store to supply a description, so the loader's address has to be filled in by hand.
std::unique_ptr<DeviceRecord> MakeRecord() {
    auto record = DeviceRecord::Create(nullptr, kMouse.vendor, kMouse.product, {});
    record->LoaderVendorID = kLoader.vendor;
    record->LoaderProductID = kLoader.product;
    return record;
}

// Marks the given blocks as used and gives byte i of each the value i, which is the content
// BlockTrace expects.
FirmwareImage ImageWithBlocks(std::initializer_list<int> blocks) {
    FirmwareImage image;
    for (int b : blocks) {
        image.blockMap[size_t(b)] = kBlockUsed;
        for (size_t i = 0; i < kFirmwareBlockBytes; ++i)
            image.bytes[size_t(b) * kFirmwareBlockBytes + i] = uint8_t(i);
    }
    return image;
}

int Count(const std::vector<std::string>& trace, const std::string& line) {
    return int(std::count(trace.begin(), trace.end(), line));
}

struct Outcome {
    std::vector<int> codes;
    // One code stands for one percent, so the count of them is the percentage reached.
    int progressSteps() const { return int(std::count(codes.begin(), codes.end(), kDownloadOnePercent)); }
};

// Run returns when the download is over, so the codes are complete and in the order they were
// reported.
Outcome RunDownload(RecordingMouse& mouse, DeviceRecord& record, const FirmwareImage& image,
                    bool loaderMode) {
    Outcome outcome;
    FirmwareDownload download(mouse.EntryPoints(), mouse, record, image, loaderMode);
    download.Run([&](int code) { outcome.codes.push_back(code); });
    return outcome;
}

// The reports and pauses of one block whose byte i is i.
std::vector<std::string> BlockTrace(const char* offsetHex) {
    // A block is announced by its byte offset, high byte first: block 4 is 4 * 64 = 0x0100 and
    // block 1023 is 0xFFC0.
    std::vector<std::string> lines{std::string("set 1209:0002 050C010440") + offsetHex + "00", "pause 5"};
    // A report carries seven data bytes behind its first byte. Nine of them hold bytes 0 to 62,
    // and the tenth below holds byte 63 (3F) with zeros behind it.
    for (int r = 0; r < 9; ++r) {
        // A line is 16 characters of prefix and 14 digits, 31 with the terminator, so it just
        // fits.
        char data[32];
        std::snprintf(data, sizeof data, "set 1209:0002 05%02X%02X%02X%02X%02X%02X%02X", 7 * r, 7 * r + 1,
                      7 * r + 2, 7 * r + 3, 7 * r + 4, 7 * r + 5, 7 * r + 6);
        lines.push_back(data);
        lines.push_back("pause 5");
    }
    lines.push_back("set 1209:0002 053F000000000000");
    lines.push_back("pause 100");
    return lines;
}

TEST(FirmwareDownloadTest, WholeSequenceFromNormalMode) {
    RecordingMouse mouse;
    // DD means still busy and OK done. The erase is therefore asked about twice with a pause
    // between, and the third answer is for the write.
    mouse.answers = {RecordingMouse::Status('D', 'D'), RecordingMouse::Status('O', 'K'),
                     RecordingMouse::Status('O', 'K')};
    auto record = MakeRecord();
    // The first and last parts of the range are used here, with a gap between them: unused blocks
    // must leave no reports in the trace.
    const Outcome outcome = RunDownload(mouse, *record, ImageWithBlocks({4, 1023}), false);

    std::vector<std::string> expected{
        "pause 1000",
        "set 1209:0001 050C010100000000",
        "pause 5",  // enter the loader
        "pause 4000",
        "exist 1209:0002",
        "set 1209:0002 050C010200000000",
        "pause 1000",  // erase
        "set 1209:0002 050C010300000000",
        "get 1209:0002 0500000000000000",
        "pause 1000",
        "set 1209:0002 050C010300000000",
        "get 1209:0002 0500000000000000",
    };
    // The blocks go out in rising order, one directly after the other.
    for (const char* offset : {"0100", "FFC0"}) {
        const auto block = BlockTrace(offset);
        expected.insert(expected.end(), block.begin(), block.end());
    }
    const std::vector<std::string> tail{
        "set 1209:0002 050C010400000001",
        "pause 4000",  // end of write
        "set 1209:0002 050C010500000000",
        "get 1209:0002 0500000000000000",
        "pause 1000",
        "set 1209:0002 050C010600000000",
        "pause 5",  // back to normal mode
        "pause 4000",
        "exist 1209:0001",
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(mouse.trace, expected);

    // A hundred steps of one percent and then the final code.
    ASSERT_EQ(outcome.codes.size(), 101u);
    EXPECT_EQ(outcome.progressSteps(), 100);
    EXPECT_EQ(outcome.codes.back(), kDownloadFinished);
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
    EXPECT_FALSE(record->DeviceID.DownloadRunning());
}

// With loaderMode set the sequence starts at the wait for the loader, with nothing sent before it.
// Neither address may be told to enter the loader.
TEST(FirmwareDownloadTest, MouseInLoaderModeIsNotAskedToEnterIt) {
    RecordingMouse mouse;
    auto record = MakeRecord();
    const Outcome outcome = RunDownload(mouse, *record, ImageWithBlocks({0}), true);
    ASSERT_GE(mouse.trace.size(), 2u);
    EXPECT_EQ(mouse.trace[0], "pause 4000");
    EXPECT_EQ(mouse.trace[1], "exist 1209:0002");
    EXPECT_EQ(Count(mouse.trace, "set 1209:0001 050C010100000000"), 0);
    EXPECT_EQ(Count(mouse.trace, "set 1209:0002 050C010100000000"), 0);
    EXPECT_EQ(outcome.codes.back(), kDownloadFinished);
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

// With one used block the sets are: 1 EnterLoader, 2 EraseFirmware, 3 EraseStatus,
// 4 WriteBlock, 5-13 data, 14 last data, 15 EndWrite, 16 WriteStatus, 17 ExitLoader.
TEST(FirmwareDownloadTest, EveryFailureRestoresDeviceId) {
    const auto dd = RecordingMouse::Status('D', 'D');
    struct Case {
        const char* what;
        std::function<void(RecordingMouse&)> script;
        int code;
    };
    const std::vector<Case> cases{
        {"EnterLoader not delivered", [](RecordingMouse& m) { m.failSetNumber = 1; }, kDownloadFailed},
        {"loader never seen",
         [](RecordingMouse& m) { m.attached = [](DeviceAddress a, int) { return a == kMouse; }; },
         kDownloadFailed},
        {"erase not delivered", [](RecordingMouse& m) { m.failSetNumber = 2; }, kDownloadEraseFailed},
        {"erase status question not delivered", [](RecordingMouse& m) { m.failSetNumber = 3; },
         kDownloadEraseFailed},
        {"erase status unreadable", [](RecordingMouse& m) { m.failGetNumber = 1; }, kDownloadEraseFailed},
        {"erase status bad", [](RecordingMouse& m) { m.answers = {RecordingMouse::Status('N', 'O')}; },
         kDownloadEraseFailed},
        {"erase busy sixty times", [&](RecordingMouse& m) { m.answers.assign(60, dd); },
         kDownloadEraseFailed},
        {"block command not delivered", [](RecordingMouse& m) { m.failSetNumber = 4; }, kDownloadFailed},
        {"block data not delivered", [](RecordingMouse& m) { m.failSetNumber = 8; }, kDownloadFailed},
        {"last block report not delivered", [](RecordingMouse& m) { m.failSetNumber = 14; }, kDownloadFailed},
        {"end of write not delivered", [](RecordingMouse& m) { m.failSetNumber = 15; }, kDownloadFailed},
        {"write status unreadable", [](RecordingMouse& m) { m.failGetNumber = 2; }, kDownloadFailed},
        {"write status bad",
         [](RecordingMouse& m) {
             // The first answer lets the erase pass, so that the second meets the question about
             // the write.
             m.answers = {RecordingMouse::Status('O', 'K'), RecordingMouse::Status('E', 'R')};
         },
         kDownloadFailed},
        {"write busy sixty times",
         [&](RecordingMouse& m) {
             // Of 61 answers the first is turned into OK for the erase, which leaves sixty busy
             // ones for the write.
             m.answers.assign(61, dd);
             m.answers.front() = RecordingMouse::Status('O', 'K');
         },
         kDownloadFailed},
        {"ExitLoader not delivered", [](RecordingMouse& m) { m.failSetNumber = 17; }, kDownloadFailed},
        {"mouse never back",
         [](RecordingMouse& m) { m.attached = [](DeviceAddress a, int) { return a == kLoader; }; },
         kDownloadFailed},
    };
    for (const Case& c : cases) {
        // Mouse and record are new for each case, so the counts of sets and gets start again and
        // no state is carried over.
        RecordingMouse mouse;
        c.script(mouse);
        auto record = MakeRecord();
        const Outcome outcome = RunDownload(mouse, *record, ImageWithBlocks({0}), false);
        ASSERT_FALSE(outcome.codes.empty()) << c.what;
        EXPECT_EQ(outcome.codes.back(), c.code) << c.what;
        // Any code that is not a progress step is a final one, so steps plus one must give the
        // length of the list.
        EXPECT_EQ(outcome.progressSteps() + 1, int(outcome.codes.size())) << c.what << ": one last code only";
        EXPECT_EQ(record->DeviceID.Get(), kMouse) << c.what;
        EXPECT_FALSE(record->DeviceID.DownloadRunning()) << c.what;
    }
}

TEST(FirmwareDownloadTest, EraseAsksSixtyTimesBeforeGivingUp) {
    RecordingMouse mouse;
    mouse.answers.assign(60, RecordingMouse::Status('D', 'D'));
    // A sixty-first question would get this OK and let the download go on, so the count of sixty
    // is tested from both sides.
    mouse.answers.push_back(RecordingMouse::Status('O', 'K'));  // one question too late
    auto record = MakeRecord();
    const Outcome outcome = RunDownload(mouse, *record, ImageWithBlocks({0}), true);
    EXPECT_EQ(outcome.codes, std::vector<int>{kDownloadEraseFailed});
    EXPECT_EQ(Count(mouse.trace, "set 1209:0002 050C010300000000"), 60);
    // One pause follows the erase and 59 lie between the sixty questions, as none comes after the
    // last. Starting in loader mode keeps out the pause of 1000 that opens a download from normal
    // mode.
    EXPECT_EQ(Count(mouse.trace, "pause 1000"), 1 + 59);
    EXPECT_EQ(Count(mouse.trace, "set 1209:0002 050C010440000000"), 0);
}

TEST(FirmwareDownloadTest, LoaderAndRestartAreLookedForTwentyTimes) {
    // The download looks for a device twice, for the loader after EnterLoader and for the mouse
    // after ExitLoader. Taking away one address at a time makes each of these looks run out of
    // tries.
    for (const DeviceAddress missing : {kLoader, kMouse}) {
        RecordingMouse mouse;
        mouse.attached = [missing](DeviceAddress a, int) { return a != missing; };
        auto record = MakeRecord();
        RunDownload(mouse, *record, ImageWithBlocks({0}), false);
        const std::string look = RecordingMouse::Line("exist", missing, nullptr);
        EXPECT_EQ(Count(mouse.trace, look), 20);
        // Unlike the status questions, the last look is also followed by its pause.
        EXPECT_EQ(mouse.trace.back(), "pause 1000");
    }
}

TEST(FirmwareDownloadTest, ProgressAddsUpToAHundredSteps) {
    // The counts run from a single block to all 1024, with more blocks than percent steps as well
    // as fewer.
    for (int used : {1, 2, 3, 7, 10, 64, 333, 1000, 1024}) {
        FirmwareImage image;
        for (int b = 0; b < used; ++b) image.blockMap[size_t(b)] = kBlockUsed;
        RecordingMouse mouse;
        auto record = MakeRecord();
        // The long pause comes once after each block's last report, so it counts the blocks.
        const Outcome outcome = RunDownload(mouse, *record, image, true);
        // and after each report that closes a block a broken-off download left open
        EXPECT_EQ(Count(mouse.trace, "pause 100"), used + kFirmwareBlockDataReports);
        EXPECT_GE(outcome.progressSteps(), 99) << used << " blocks";
        EXPECT_LE(outcome.progressSteps(), 100) << used << " blocks";
        // True for powers of two, here 1, 2, 64 and 1024. Their share of a hundred is exact in
        // binary, as in 100 / 64 = 1.5625, so nothing may be lost. A share such as 100 / 3 is
        // rounded, which is why one step may be missing there.
        if ((used & (used - 1)) == 0) {
            EXPECT_EQ(outcome.progressSteps(), 100) << used << " blocks";
        }
    }
}

TEST(FirmwareDownloadTest, NothingIsSentWithoutDeviceIdOrDuringAnotherDownload) {
    RecordingMouse mouse;
    auto record = MakeRecord();
    // Without an address there is nowhere to send to. Either mode must then end with the failure
    // code alone and leave the address absent.
    record->DeviceID.Clear();
    for (bool loaderMode : {false, true}) {
        EXPECT_EQ(RunDownload(mouse, *record, ImageWithBlocks({0}), loaderMode).codes,
                  std::vector<int>{kDownloadFailed});
    }
    EXPECT_FALSE(record->DeviceID.Present());

    // Here the claim is already held, as if by another download. The second one must fail without
    // touching the address or the claim, since clearing them on its way out would disturb the one
    // that is running.
    record->DeviceID.Set(kLoader);
    ASSERT_TRUE(record->DeviceID.TryStartDownload());
    EXPECT_EQ(RunDownload(mouse, *record, ImageWithBlocks({0}), true).codes,
              std::vector<int>{kDownloadFailed});
    EXPECT_EQ(record->DeviceID.Get(), kLoader);  // the running download's business
    EXPECT_TRUE(record->DeviceID.DownloadRunning());
    EXPECT_TRUE(mouse.trace.empty());
}

TEST(FirmwareDownloadTest, RunsOnItsOwnThread) {
    RecordingMouse mouse;
    auto record = MakeRecord();
    // The callback fills both vectors on the worker thread. They are read here only after the
    // join, so they need no lock.
    std::vector<std::thread::id> reporters;
    std::vector<int> codes;
    std::thread worker = StartFirmwareDownload(
        FirmwareDownload(mouse.EntryPoints(), mouse, *record, ImageWithBlocks({1, 2}), false), [&](int code) {
            reporters.push_back(std::this_thread::get_id());
            codes.push_back(code);
        });
    ASSERT_TRUE(worker.joinable());
    // Taken before the join, because a joined thread has only the empty id.
    const std::thread::id workerId = worker.get_id();
    worker.join();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), kDownloadFinished);
    // Each code must come from the worker, so a caller's callback has to be ready to run on a
    // thread other than its own.
    EXPECT_TRUE(
        std::all_of(reporters.begin(), reporters.end(), [&](std::thread::id id) { return id == workerId; }));
    EXPECT_EQ(record->DeviceID.Get(), kMouse);
}

}  // namespace
}  // namespace orvane
