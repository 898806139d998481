// One failed report at every position of the main window's flows that talk to
// the mouse, and a mouse missing at the first presence check: the window shows
// the message its failure table gives (never one for a failed SetActiveProfile),
// closes an open access bracket at once, keeps DeviceID, selects exactly one tab
// and leaves the working file as each flow requires.
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CBasicInfoDlg.h"
#include "CButtonST.h"
#include "DeviceRecord.h"
#include "FaultInjector.h"
#include "ManagerFixture.h"
#include "MouseProtocol.h"
#include "PageTransfer.h"
#include "Selection.h"
#include "StartupContext.h"

using namespace orvane;
using orvane::test::FaultInjector;

namespace {

const Report kBeginAccess = ControlReport(kAccess, 1);
const Report kEndAccess = ControlReport(kAccess, 0);
constexpr int kMouseActiveProfile = 3;

Selection& Sel() { return Selection::Current(); }

// The positions worth failing: every report, except the data reports of the
// segments between the first and the last of an access bracket, which take
// the same path as those of the segments around them.
std::vector<int> SweptPositions(const std::vector<Report>& requests) {
    struct Place {
        int bracket = -1;
        int segment = -1;
    };
    std::vector<Place> places(requests.size());
    std::vector<int> segments;  // per bracket
    int dataLeft = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        if (dataLeft > 0) {
            places[i] = {int(segments.size()) - 1, segments.back() - 1};
            --dataLeft;
        } else if (requests[i] == kBeginAccess) {
            segments.push_back(0);
        } else if (requests[i][1] == kSegmentCommand && !segments.empty()) {
            ++segments.back();
            dataLeft = kDataReportsPerSegment;
        }
    }
    std::vector<int> positions;
    for (size_t i = 0; i < requests.size(); ++i) {
        const Place p = places[i];
        const bool inner = p.segment > 0 && p.segment < segments[size_t(p.bracket)] - 1;
        if (!inner) positions.push_back(int(i) + 1);
    }
    return positions;
}

// What one run of a flow left behind.
struct Evidence {
    QStringList boxes;
    int reports = 0;
    std::vector<Report> sets;
    std::vector<Report> requests;
    std::vector<Report> afterFailure;
    std::vector<int> beginAt;
    std::vector<int> endAt;
    bool deviceIdKept = false;
    int currentProfile = -1;
    std::vector<int> checkedTabs;
    QByteArray workingFile;
    std::vector<uint8_t> workingImage;  // the working file as the store loads it
    std::vector<uint8_t> image;
    bool windowOpen = false;
    bool mouseHoldsImage = false;  // asked after the run, where a flow needs it

    // The position (from 1) of the first report equal to `report`; 0 if none.
    int Position(const Report& report) const {
        const auto found = std::find(requests.begin(), requests.end(), report);
        return found == requests.end() ? 0 : int(found - requests.begin()) + 1;
    }
    // Whether report k lies between a BeginAccess and its EndAccess.
    bool InsideBracket(int k) const {
        for (size_t b = 0; b < beginAt.size() && b < endAt.size(); ++b)
            if (k > beginAt[b] && k < endAt[b]) return true;
        return false;
    }
};

class MainWindowFaultSweep : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        StartupContext& context = StartupContext::Current();
        injector = std::make_unique<FaultInjector>(context.Hid);
        context.Hid = injector->EntryPoints();
        injector->Arm(0);
    }
    void TearDown() override {
        ManagerFixture::TearDown();
        injector.reset();
    }

    // Keeps the mouse and the working file as they are now for every run.
    void Snapshot() {
        mouseBefore = Mouse([](VirtualMouse& m) { return m; });
        workingBefore = WorkingFile();
    }
    void Restore() {
        Mouse([this](VirtualMouse& m) {
            m = mouseBefore;
            m.ClearLog();
        });
        QFile file(ModelFolder() + QStringLiteral("/__working.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(workingBefore);
        file.close();
        boxes.clear();
        answers.clear();
        Sel().CurrentProfile = 0;
    }
    void Arm(int failAt, int failPresenceAt) { injector->Arm(failAt, failPresenceAt); }

    Evidence Collect(const COrvane2Dlg& window) {
        Evidence e;
        e.boxes = boxes;
        e.reports = injector->Reports();
        e.sets = injector->Sets();
        e.requests = injector->Requests();
        e.afterFailure = injector->SetsAfterFailure();
        e.beginAt = injector->PositionsOf(kBeginAccess);
        e.endAt = injector->PositionsOf(kEndAccess);
        e.deviceIdKept = Record().DeviceID.Get() == std::optional<DeviceAddress>(kMouse);
        e.currentProfile = Sel().CurrentProfile;
        for (int t = 0; t < COrvane2Dlg::kTabs; ++t)
            if (window.button(COrvane2Dlg::kFirstTab + t)->GetCheck()) e.checkedTabs.push_back(t);
        e.workingFile = WorkingFile();
        e.workingImage.assign(Record().Image.size(), 0);
        if (!Record().Store->LoadPelmarProfile(&Record().Description(), e.workingImage.data(), u"__working.xml"))
            e.workingImage.clear();
        e.image = Record().Image;
        e.windowOpen = window.isVisible();
        return e;
    }

    // Whether the mouse now holds the record's image, asked past the injector.
    bool MouseHoldsImage() {
        injector->Arm(0);
        const StartupContext& c = StartupContext::Current();
        return PageTransfer(c.Hid, sleeper, c.Dumps()).CompareChecksums(Record());
    }

    using Flow = std::function<Evidence(int failAt, int failPresenceAt)>;
    // What went wrong at one position; `k` is 0 for the missing mouse.
    using Judge = std::function<void(int k, const Evidence& clean, const Evidence& run,
                                     const std::function<void(bool, const char*)>& check)>;

    // Runs `flow` without a fault, then failing each swept report in turn and,
    // when `presence`, with the mouse missing at the first presence check.
    void Sweep(const char* name, const Flow& flow, const Judge& judge, bool presence = true) {
        const Evidence clean = flow(0, 0);
        ASSERT_GT(clean.reports, 0) << name << " sends nothing";
        std::vector<int> positions = SweptPositions(clean.requests);
        if (presence) positions.push_back(0);
        int handled = 0;
        for (int k : positions) {
            const Evidence run = k > 0 ? flow(k, 0) : flow(0, 1);
            int failures = 0;
            judge(k, clean, run, [&](bool ok, const char* what) {
                if (ok) return;
                ++failures;
                ADD_FAILURE() << name << ", "
                              << (k > 0 ? "report " + std::to_string(k) + " of " + std::to_string(clean.reports)
                                        : std::string("mouse missing"))
                              << " failed: " << what << " (boxes " << run.boxes.join(u',').toStdString() << ")";
            });
            handled += failures == 0;
        }
        std::printf("%-34s %d/%d fault positions handled (%d reports)\n", name, handled, int(positions.size()),
                    clean.reports);
        EXPECT_EQ(handled, int(positions.size()));
    }

    std::unique_ptr<FaultInjector> injector;
    VirtualMouse mouseBefore;
    QByteArray workingBefore;
};

// ---- Apply, and Close answered Yes: write the changed page, activate, save ----

void JudgeWriteAndSave(const QStringList& before, int k, const Evidence& clean, const Evidence& run,
                       const std::function<void(bool, const char*)>& check) {
    const Report activate = ControlReport(kSetActiveProfile, 0);
    const int activateAt = clean.Position(activate);
    QStringList expected = before;
    if (k == 0)
        expected << QStringLiteral("Str_NotFindHardware");
    else if (k < activateAt)
        expected << QStringLiteral("Str_WriteHardwareErr");
    check(run.boxes == expected, "wrong messages");
    if (k > 0 && run.InsideBracket(k))
        check(!run.afterFailure.empty() && run.afterFailure.front() == kEndAccess, "the bracket was not closed at once");
    check(!run.sets.empty() && run.sets.back() == activate, "the profile was not activated last");
    check(run.deviceIdKept, "DeviceID changed");
    check(!run.workingImage.empty() && run.workingImage == run.image, "the working file is not the applied configuration");
}

TEST_F(MainWindowFaultSweep, ApplyOfOneChangedPage) {
    MouseHoldsWorkingFile();
    Snapshot();
    Sweep(
        "Apply of one changed page",
        [&](int failAt, int failPresenceAt) {
            Restore();
            COrvane2Dlg& window = OpenMainWindow();
            Sel().Panels.BasicInfo->button(CBasicInfoDlg::kXUp)->click();
            Arm(failAt, failPresenceAt);
            window.button(COrvane2Dlg::kApply)->click();
            return Collect(window);
        },
        [&](int k, const Evidence& clean, const Evidence& run, const auto& check) {
            JudgeWriteAndSave({}, k, clean, run, check);
            check(run.workingFile != workingBefore, "the working file was not saved");
        });
}

TEST_F(MainWindowFaultSweep, CloseWithChangesAnsweredYes) {
    MouseHoldsWorkingFile();
    Snapshot();
    Sweep(
        "Close with changes answered Yes",
        [&](int failAt, int failPresenceAt) {
            Restore();
            COrvane2Dlg& window = OpenMainWindow();
            window.show();
            Sel().Panels.BasicInfo->button(CBasicInfoDlg::kXUp)->click();
            answers = {1};
            Arm(failAt, failPresenceAt);
            window.button(COrvane2Dlg::kClose)->click();
            return Collect(window);
        },
        [&](int k, const Evidence& clean, const Evidence& run, const auto& check) {
            JudgeWriteAndSave({QStringLiteral("Str_DataChange")}, k, clean, run, check);
            check(run.workingFile != workingBefore, "the working file was not saved");
            check(!run.windowOpen, "the window stayed open");
        });
}

// ---- start-up ----

// Checks common to every start-up: the profile selected is one of `profiles`,
// its tab the only one checked; DeviceID kept.
void JudgeStartup(const Evidence& run, const std::vector<int>& profiles,
                  const std::function<void(bool, const char*)>& check) {
    const bool expected = std::find(profiles.begin(), profiles.end(), run.currentProfile) != profiles.end();
    check(expected, ("wrong profile selected: " + std::to_string(run.currentProfile)).c_str());
    check(run.checkedTabs == std::vector<int>{run.currentProfile}, "not exactly the current tab checked");
    check(run.deviceIdKept, "DeviceID changed");
}

TEST_F(MainWindowFaultSweep, StartupWithEqualPages) {
    MouseHoldsWorkingFile();
    Mouse([](VirtualMouse& m) { m.SetActiveProfile(kMouseActiveProfile); });
    Snapshot();
    Sweep(
        "start-up with equal pages",
        [&](int failAt, int failPresenceAt) {
            Restore();
            answers = {2};
            Arm(failAt, failPresenceAt);
            COrvane2Dlg& window = OpenMainWindow();
            Evidence e = Collect(window);
            e.mouseHoldsImage = MouseHoldsImage();
            return e;
        },
        [&](int k, const Evidence& clean, const Evidence& run, const auto& check) {
            const int queryAt = clean.Position(ControlReport(kGetActiveProfile));
            if (k == 0) {
                check(run.boxes == QStringList{"Str_NotFindHardware"}, "wrong messages");
                check(run.reports == 0, "the missing mouse was talked to");
                JudgeStartup(run, {0}, check);
            } else if (k < queryAt) {
                // a lost checksum counts as a difference; No writes the working file to the mouse
                check(run.boxes == QStringList{"Str_SettingMismatch"}, "wrong messages");
                check(run.mouseHoldsImage, "the mouse does not hold the working file");
                JudgeStartup(run, {kMouseActiveProfile}, check);
            } else {
                check(run.boxes.isEmpty(), "a message for a lost active-profile answer");
                JudgeStartup(run, {0}, check);
            }
            check(run.workingFile == workingBefore, "the working file changed");
        });
}

TEST_F(MainWindowFaultSweep, StartupWithAMismatch) {
    MouseHoldsWorkingFile();
    MouseHoldsAnotherXRate();
    Mouse([](VirtualMouse& m) { m.SetActiveProfile(kMouseActiveProfile); });
    Snapshot();
    std::vector<uint8_t> workingImage;
    const auto open = [&](int answer) {
        return [&, answer](int failAt, int failPresenceAt) {
            Restore();
            answers = {answer};
            Arm(failAt, failPresenceAt);
            COrvane2Dlg& window = OpenMainWindow();
            Evidence e = Collect(window);
            e.mouseHoldsImage = MouseHoldsImage();
            return e;
        };
    };
    workingImage = open(2)(0, 0).image;

    Sweep("start-up, mismatch answered Yes", open(1),
          [&](int k, const Evidence& clean, const Evidence& run, const auto& check) {
              const int readFrom = clean.Position(ControlReport(kGetVersions));
              const int readEnd = clean.endAt.empty() ? 0 : clean.endAt.front();
              if (k == 0) {
                  check(run.boxes == QStringList{"Str_NotFindHardware"}, "wrong messages");
                  check(run.image == workingImage, "the window does not show the working file");
                  JudgeStartup(run, {0}, check);
              } else if (k >= readFrom && k < readEnd) {
                  // the read failed: the working file goes to the mouse instead
                  check(run.boxes == (QStringList{"Str_SettingMismatch", "Str_SettingErr"}), "wrong messages");
                  if (run.InsideBracket(k))
                      check(!run.afterFailure.empty() && run.afterFailure.front() == kEndAccess,
                            "the bracket was not closed at once");
                  check(run.workingFile == workingBefore, "the working file changed");
                  check(run.image == workingImage, "the window does not show the working file");
                  check(run.mouseHoldsImage, "the mouse does not hold the working file");
                  JudgeStartup(run, {kMouseActiveProfile}, check);
              } else {
                  // the read went through (a lost closing EndAccess spoils nothing read)
                  check(run.boxes == QStringList{"Str_SettingMismatch"}, "wrong messages");
                  check(!run.workingImage.empty() && run.workingImage == clean.workingImage,
                        "the working file is not the mouse's configuration");
                  check(run.image == clean.image, "the window does not show the mouse's configuration");
                  JudgeStartup(run, {k > readEnd ? 0 : kMouseActiveProfile}, check);
              }
          });

    Sweep("start-up, mismatch answered No", open(2),
          [&](int k, const Evidence& clean, const Evidence& run, const auto& check) {
              const int queryAt = clean.Position(ControlReport(kGetActiveProfile));
              check(run.boxes == QStringList{k == 0 ? "Str_NotFindHardware" : "Str_SettingMismatch"},
                    "wrong messages (a failed write is not reported here)");
              if (k > 0 && run.InsideBracket(k))
                  check(!run.afterFailure.empty() && run.afterFailure.front() == kEndAccess,
                        "the bracket was not closed at once");
              if (k > 0 && !clean.beginAt.empty() && k < clean.beginAt.front()) check(run.mouseHoldsImage, "the mouse does not hold the working file");
              check(run.workingFile == workingBefore, "the working file changed");
              check(run.image == workingImage, "the window does not show the working file");
              if (k > 0 && run.InsideBracket(k)) {
                  // a lost data report leaves the mouse waiting for the rest of its
                  // segment, so it may take the active-profile question for data
                  JudgeStartup(run, {kMouseActiveProfile, 0}, check);
              } else {
                  JudgeStartup(run, {k == 0 || k >= queryAt ? 0 : kMouseActiveProfile}, check);
              }
          });
}

}  // namespace
