/*
 * Runs the whole UpdateFirmware command against the virtual mouse. A test writes a firmware file,
 * queues the user's pick in the file chooser and starts the command, whose worker sends the file
 * in blocks while a progress dialog shows. Afterwards the mouse's firmware memory, the messages,
 * the report log and the identifiers in the record are compared with what the case expects. Pauses
 * go through a Sleeper, which lets one test stop the worker in the middle of a download. A changed
 * X rate serves as a marker for whether the edited configuration was reset or kept.
 */
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <condition_variable>
#include <mutex>

#include "CBitmapSlider.h"
#include "CUpgradeDialog.h"
#include "CommandFixture.h"
#include "DeviceRecord.h"
#include "FirmwareCommand.h"
#include "FirmwareDownload.h"
#include "FirmwareFile.h"
#include "FirmwareProtocol.h"
#include "SRecordText.h"
#include "UserMessageEvent.h"

using namespace orvane;

namespace {

constexpr unsigned kFirstAddress = 0x0100;
constexpr int kRecordBytes = 16;
// Written to the first profile before the command runs. It must differ from the factory value, or
// a reset could not be told from a kept configuration.
constexpr uint8_t kChangedXRate = 17;

// Values stay between 0x20 and 0x5F and move on by 3 per block: block 0 starts with 0x20, block 1
// with 0x23. A block stored in its neighbour's place is thus noticed; the pattern repeats after 64
// blocks.
uint8_t DataByte(int block, int i) { return uint8_t(0x20 + (block * 3 + i) % 0x40); }

// A firmware file: `blocks` data records of 16 bytes, one per 64-byte block from
// 0x0100 on, whose checksum covers the first record.
void WriteFirmware(const QString& path, int blocks, const std::string& headerPayload) {
    std::string text = test::Header(kFirstAddress, headerPayload);
    for (int b = 0; b < blocks; ++b) {
        std::vector<uint8_t> data;
        for (int i = 0; i < kRecordBytes; ++i) data.push_back(DataByte(b, i));
        // Block 2, for example, goes to 0x0180. The 48 bytes between one record and the next block
        // get no record.
        text += test::Record('1', kFirstAddress + unsigned(b) * kFirmwareBlockBytes, data);
    }
    // The closing record carries 0x0110, the end of the first data record, however many blocks the
    // file has.
    text += test::Record('9', kFirstAddress + kRecordBytes, {});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

// What the progress dialog showed when each message of the worker arrived.
struct Arrival {
    uintptr_t code;
    int progress;
    QString percentText;
    int barPosition;
};

// Installed on the application, the filter sees a message before the dialog handles it. An arrival
// therefore shows the state left by the messages before it, and returning false lets the dialog go
// on to handle this one.
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    std::vector<Arrival> arrivals;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        auto* dialog = qobject_cast<CUpgradeDialog*>(target);
        if (dialog && event->type() == UserMessageEvent::kType)
            arrivals.push_back({static_cast<UserMessageEvent*>(event)->WParam(), dialog->m_nProgress,
                                dialog->button(CUpgradeDialog::kPercent)->text(),
                                dialog->ProgressBar()->GetPos()});
        return false;
    }
};

// Spends no time, except that the worker's first pause of `holdMs` lasts until
// Release().
class HoldingSleeper : public Sleeper {
public:
    explicit HoldingSleeper(int holdMs) : m_holdMs(holdMs) {}
    void Pause(int ms) override {
        // Pauses of another length return at once, so the worker can be stopped at one chosen
        // point of its work.
        if (ms != m_holdMs) return;
        std::unique_lock lock(m_mutex);
        // Set under the mutex, which the wait gives up only once the worker is waiting, so Held()
        // cannot report a hold too early. After Release() it stays false, and later pauses of the
        // same length pass straight through.
        m_held = !m_released;
        m_change.wait(lock, [this] { return m_released; });
        m_held = false;
    }
    bool Held() {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    void Release() {
        {
            // Changing the flag under the mutex keeps the worker from missing the wake-up between
            // testing the flag and starting to wait.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_change.notify_all();
    }

private:
    const int m_holdMs;
    std::mutex m_mutex;
    std::condition_variable m_change;
    bool m_held = false;
    bool m_released = false;
};

class FirmwareCommand : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        // the download's pauses cost nothing here, so the mouse must be back at once
        Mouse([](VirtualMouse& m) { m.Loader().Settings().restartAbsenceMs = 0; });
        modelText = FirmwareModelText(u"Orvane Talon");
        XRate() = kChangedXRate;
    }

    // Looks the profile up anew on each call. Do not keep the reference across UpdateFirmware,
    // which may put another configuration in place.
    uint8_t& XRate() { return ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), 0)->X_Rate; }

    // Compares just the 16 bytes that each block's record carries and stops at the first
    // difference.
    bool MouseHoldsBlocks(int blocks) {
        return Mouse([blocks](VirtualMouse& m) {
            const auto& memory = m.Loader().Firmware();
            for (int b = 0; b < blocks; ++b)
                for (int i = 0; i < kRecordBytes; ++i)
                    if (memory[kFirstAddress + size_t(b) * kFirmwareBlockBytes + size_t(i)] != DataByte(b, i))
                        return false;
            return true;
        });
    }

    // The header text that makes a file fit this mouse; a file for another model is written with a
    // different one.
    std::string modelText;
};

TEST_F(FirmwareCommand, FinishedDownloadShowsItsProgressAndTheRestartThenResetsTheConfiguration) {
    const struct {
        int blocks;
        int finalPercent;  // the worker's percents add up to 100, or 99 when the sum falls short
    } cases[] = {{1, 100}, {150, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        // The case before left a message and a reset X rate behind, so both are set back before
        // the next download.
        boxes.clear();
        XRate() = kChangedXRate;
        WriteFirmware(InModelFolder(QStringLiteral("new.fwm")), c.blocks, modelText);
        ChooseFile(QStringLiteral("new.fwm"));
        ProgressWatch watch;
        UpdateFirmware(window, sleeper);

        EXPECT_EQ(boxes, QStringList{QStringLiteral("Str_DownloadFinshed")});
        EXPECT_TRUE(MouseHoldsBlocks(c.blocks));
        EXPECT_EQ(Record().DeviceID.Get(), kMouse);
        EXPECT_NE(XRate(), kChangedXRate) << "the factory configuration is being edited";

        ASSERT_FALSE(watch.arrivals.empty());
        const Arrival& finished = watch.arrivals.back();
        EXPECT_EQ(finished.code, uintptr_t(kDownloadFinished));
        EXPECT_EQ(finished.barPosition, c.finalPercent);
        // The number is padded to three places, so 99 is expected with a blank in front.
        EXPECT_TRUE(finished.percentText.startsWith(QString::asprintf("%3d%%", c.finalPercent)));
        EXPECT_TRUE(finished.percentText.contains(CUpgradeDialog::kRestartSign)) << "during the restart";
        for (const Arrival& a : watch.arrivals) {
            // The lowest final percent is 99, so from there on the restart sign may be showing
            // already.
            if (a.progress < 99) {
                EXPECT_FALSE(a.percentText.contains(CUpgradeDialog::kRestartSign)) << a.progress;
            }
        }
    }
}

TEST_F(FirmwareCommand, MouseRunningItsLoaderIsNotAskedToEnterIt) {
    // The mouse enters its loader through the very report the command must not send. TakeLog then
    // empties the log, so that the loop at the end sees the command's own reports alone.
    Mouse([](VirtualMouse& m) { m.Set(m.Ids().ids, LoaderReport(kEnterLoader)); });
    TakeLog();
    WriteFirmware(InModelFolder(QStringLiteral("new.fwm")), 2, modelText);
    ChooseFile(QStringLiteral("new.fwm"));
    UpdateFirmware(window, sleeper);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Str_DownloadFinshed")});
    EXPECT_TRUE(MouseHoldsBlocks(2));
    for (const ReportLogEntry& entry : TakeLog()) EXPECT_NE(entry.report, LoaderReport(kEnterLoader));
}

TEST_F(FirmwareCommand, OnlyTheWorkerTalksToTheMouseAndOnlyItEndsTheDialog) {
    WriteFirmware(InModelFolder(QStringLiteral("new.fwm")), 3, modelText);
    ChooseFile(QStringLiteral("new.fwm"));
    // The worker stops at its first pause between blocks, when the download is under way but not
    // finished.
    HoldingSleeper held(kBetweenBlocksPauseMs);
    bool checked = false;
    // UpdateFirmware returns only after the dialog has ended, so the checks have to run from a
    // timer while it is still busy. The timer polls until the worker is held, and `checked` makes
    // the checks run once.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (checked || !held.Held()) return;
        checked = true;
        auto* dialog = qobject_cast<CUpgradeDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the progress dialog is not showing";
            // The worker must be let go on this path too, or the command would never return.
            return held.Release();
        }
        // During the download the record carries the loader's identifiers; the last check of the
        // test expects the mouse's own again.
        EXPECT_EQ(Record().DeviceID.Get(), Mouse([](VirtualMouse& m) { return m.Ids().loaderIds; }));
        // Drops the reports of the download so far, so that whatever is logged next came from the
        // main window.
        TakeLog();
        // a profile chosen on the mouse, and Apply with a changed configuration
        UserMessageEvent profileChosen(0, 2);
        QCoreApplication::sendEvent(window, &profileChosen);
        window->OnApply();
        EXPECT_TRUE(TakeLog().empty()) << "the main window sent reports while the worker held the mouse";
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        held.Release();
    });
    user.start(5);
    UpdateFirmware(window, held);

    // Guards against a run in which the timer never found the worker held and nothing above was
    // checked.
    EXPECT_TRUE(checked);
    EXPECT_EQ(boxes.last(), QStringLiteral("Str_DownloadFinshed"));
    EXPECT_TRUE(MouseHoldsBlocks(3));
    EXPECT_EQ(Record().DeviceID.Get(), kMouse);
}

// Each failure the command can meet, and the message it gives.
enum class Fault {
    None,
    MouseAbsent,
    OtherModel,
    FileOutsideFolder,
    EraseNeverConfirmed,
    LoaderNeverComes,
    ReportFails
};

struct FailureCase {
    const char* name;
    Fault fault;
    const char* chosen;  // the file the user picks; empty: the chooser is cancelled
    const char* box;     // the one message shown; empty: none
    // Whether a report may be in the log: false where the command must give up before the download
    // starts.
    bool reachesMouse;
};

// GoogleTest finds this overload by itself and would otherwise print the case as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FirmwareFailure : public FirmwareCommand, public testing::WithParamInterface<FailureCase> {
protected:
    void Arrange(Fault fault) {
        // A good file is there in every case, so a failure comes from the fault or from the name
        // chosen.
        WriteFirmware(InModelFolder(QStringLiteral("new.fwm")), 3, modelText);
        switch (fault) {
            case Fault::MouseAbsent:
                Mouse([](VirtualMouse& m) { m.SetAttached(false); });
                break;
            case Fault::OtherModel:
                WriteFirmware(InModelFolder(QStringLiteral("other.fwm")), 3,
                              FirmwareModelText(u"Orvane Other"));
                break;
            case Fault::FileOutsideFolder:
                // The file exists and fits the mouse, so only its place outside the model folder
                // can be the reason to refuse it.
                WriteFirmware(ModelFolder() + QStringLiteral("/../outside.fwm"), 3, modelText);
                break;
            case Fault::EraseNeverConfirmed:
                Mouse([](VirtualMouse& m) { m.Loader().Settings().busyForever = true; });
                break;
            case Fault::LoaderNeverComes:
                Mouse([](VirtualMouse& m) { m.Loader().Settings().stayAway = true; });
                break;
            // The sum is 13, so the loader has been entered and the erase asked for when the
            // failure comes, with the first block partly sent.
            case Fault::ReportFails:
                // EnterLoader, EraseFirmware, three status questions with their
                // answers, then the fifth report of the first block
                Mouse([](VirtualMouse& m) { m.FailReport(1 + 1 + 3 * 2 + 5); });
                break;
            case Fault::None:
                break;
        }
    }
};

TEST_P(FirmwareFailure, IsReportedAndLeavesTheMouseItsOwnIdentifiers) {
    const FailureCase& c = GetParam();
    Arrange(c.fault);
    // Without a mouse the command must stop before the chooser, and a queued pick would be left
    // unused.
    if (c.fault != Fault::MouseAbsent) ChooseFile(QString::fromLatin1(c.chosen));
    UpdateFirmware(window, sleeper);

    EXPECT_EQ(boxes, *c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList{});
    EXPECT_EQ(chooserKinds,
              c.fault == Fault::MouseAbsent ? QList<int>{} : QList<int>{CFileDlg::kLoadFirmware});
    EXPECT_EQ(!TakeLog().empty(), c.reachesMouse);
    EXPECT_EQ(Record().DeviceID.Get(), kMouse);
    EXPECT_EQ(XRate(), kChangedXRate) << "the configuration being edited is kept";
}

// ChooserCancelled and FileMissing need no fault, as the chosen name alone brings them about. The
// case names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareFailure,
    testing::Values(
        FailureCase{"MouseAbsent", Fault::MouseAbsent, "", "Str_NotFindHardware", false},
        FailureCase{"ChooserCancelled", Fault::None, "", "", false},
        FailureCase{"FileMissing", Fault::None, "absent.fwm", "Str_OpenError", false},
        FailureCase{"OtherModel", Fault::OtherModel, "other.fwm", "Str_FormatError", false},
        FailureCase{"NameLeadingOutOfTheFolder", Fault::FileOutsideFolder, "../outside.fwm", "Str_OpenError",
                    false},
        FailureCase{"EraseNeverConfirmed", Fault::EraseNeverConfirmed, "new.fwm", "Str_EraseHardwareErr",
                    true},
        FailureCase{"LoaderNeverComes", Fault::LoaderNeverComes, "new.fwm", "Str_WriteHardwareErr", true},
        FailureCase{"ReportFailsMidway", Fault::ReportFails, "new.fwm", "Str_WriteHardwareErr", true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
