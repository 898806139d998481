/*
 * Tests the panel that shows and edits the steps of a mouse or keyboard function: recording keys,
 * typing delays and setting the click mode. A test shows a button through the button list, acts on
 * the panel, then compares the button's record with the panel's rows, fields and marks. Key events
 * reach the panel as UserMessageEvents, and a recording runs from one click on Record to the next.
 * Each finished step fills two rows, the key and then its delay, so step s has its delay in row 2s
 * + 1.
 */
#include <QApplication>
#include <QFocusEvent>
#include <functional>
#include <vector>

#include "CButtonListDlg.h"
#include "CButtonST.h"
#include "CEditTrans.h"
#include "CKeyboardFunListDlg.h"
#include "CTransparentListBox.h"
#include "DeviceRecord.h"
#include "ManagerFixture.h"
#include "Selection.h"
#include "SkinText.h"
#include "UserMessageEvent.h"

using namespace orvane;
using Dlg = CKeyboardFunListDlg;

namespace {

// The numbers of the Windows messages WM_KEYDOWN and WM_KEYUP.
constexpr uintptr_t kKeyDown = 0x100, kKeyUp = 0x101;
// Virtual key codes, which for letters equal the capital's ASCII code. The steps hold keyboard
// usage IDs instead, where A is 0x04 and B is 0x05.
constexpr uint8_t kA = 0x41, kB = 0x42;
// The sample model's first profile.
constexpr int kRightClick = 1, kLeftClick = 0, kDoubleClick = 6, kSingleKey = 8, kMacro = 9;

// One key event to be sent. Its time ends up as the delay of the step before it, so the time of
// the first event is not stored.
struct Key {
    uintptr_t message;
    uint8_t virtualKey;
    uint16_t ms;  // since the previous key event
};

// A comparable copy of a UsageRecord. Bit 7 of usage marks a press, its low 7 bits count whole ten
// minutes of delay, and miniSec holds the rest in units of 10 ms.
struct Step {
    uint8_t usageId, usage;
    uint16_t miniSec;
    bool operator==(const Step&) const = default;
};

std::vector<Step> StepsOf(const ButtonHeader& button) {
    std::vector<Step> steps;
    // Copies the whole step array, then cuts zero steps from the end only. An empty step between
    // two used ones stays and would fail a comparison.
    for (const UsageRecord& r : button.Steps) steps.push_back({r.UsageID, r.Usage, r.MiniSec});
    while (!steps.empty() && steps.back() == Step{}) steps.pop_back();
    return steps;
}

// A deep copy of the whole record, header and steps, so later edits of the button do not alter it.
QByteArray BytesOf(const ButtonHeader& button) {
    return QByteArray(reinterpret_cast<const char*>(&button), sizeof button);
}

class MacroEditor : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        OpenMainWindow();
        // Selection's panel pointers are read after the window has opened. A null one ends the
        // set-up, and the test body does not run.
        panel = Selection::Current().Panels.KeyboardFunList;
        ASSERT_NE(panel, nullptr);
    }
    ButtonHeader& Button(int b) { return *ButtonHeaderOf(Record().Image.data(), Record().ButtonNum(), 0, b); }
    // As a click on the button's row of the button list would.
    void ShowButton(int b) {
        CTransparentListBox* buttons = Selection::Current().Panels.ButtonList->list(CButtonListDlg::kList);
        // Row 0 of the button list is the basic settings, so button b is row b + 1.
        buttons->SetCurSel(b + 1);
        emit buttons->selectionChanged();
    }
    void SelectRow(int row) {
        panel->list(Dlg::kList)->SetCurSel(row);
        emit panel->list(Dlg::kList)->selectionChanged();
    }
    QStringList Rows() const {
        QStringList texts;
        for (int r = 0; r < panel->list(Dlg::kList)->GetCount(); ++r)
            texts << panel->list(Dlg::kList)->GetText(r);
        return texts;
    }
    void Click(int id) { panel->button(id)->click(); }
    void Send(const Key& key) {
        // The virtual key goes in the low 16 bits and the time above them: key 0x41 after 150 ms
        // gives 0x00960041.
        UserMessageEvent message(key.message, intptr_t(key.virtualKey) | intptr_t(key.ms) << 16);
        // sendEvent returns after the panel has handled the event, so the message can live on the
        // stack and the rows can be checked at once.
        QApplication::sendEvent(panel, &message);
    }
    // The first click starts the recording and the second stops it, which is when the steps are
    // written to the button.
    void RecordKeys(const std::vector<Key>& keys) {
        Click(Dlg::kRecord);
        for (const Key& key : keys) Send(key);
        Click(Dlg::kRecord);
    }
    // The hour field stands for the four, which are shown and hidden together.
    bool FieldsShown() const { return panel->edit(Dlg::kHourEdit)->isVisibleTo(panel); }
    QStringList Fields() const {
        QStringList texts;
        // Relies on the ids of hours, minutes, seconds and hundredths being consecutive and in
        // that order.
        for (int id = Dlg::kHourEdit; id <= Dlg::kMiniSecondEdit; ++id) texts << panel->edit(id)->text();
        return texts;
    }
    // The marks of Continue, Toggle and Hold.
    std::vector<bool> Marks() const {
        return {panel->button(Dlg::kContinue)->GetCheck(), panel->button(Dlg::kToggle)->GetCheck(),
                panel->button(Dlg::kHold)->GetCheck()};
    }

    Dlg* panel = nullptr;
};

TEST_F(MacroEditor, TitleRecordAndHoldFollowTheButtonsKind) {
    const struct {
        int button;
        const char *first, *second;
        // Record shows for the two keyboard functions. Hold shows for a single click or key but
        // not for a double click or a macro, while Continue shows in each case.
        bool record, hold;
    } cases[] = {{kRightClick, "Str_Mouse", "Str_MouseRightClick", false, true},
                 {kDoubleClick, "Str_Mouse", "Str_MouseDoubleClick", false, false},
                 {kSingleKey, "Str_Keyboard", "Str_KeybdSingle", true, true},
                 {kMacro, "Str_Keyboard", "Str_KeybdMacro", true, false}};
    for (const auto& c : cases) {
        ShowButton(c.button);
        EXPECT_EQ(panel->button(Dlg::kTitle)->text(), SkinText(c.first) + " " + SkinText(c.second))
            << c.button;
        EXPECT_EQ(panel->button(Dlg::kRecord)->isVisibleTo(panel), c.record) << c.button;
        EXPECT_EQ(panel->button(Dlg::kHold)->isVisibleTo(panel), c.hold) << c.button;
        EXPECT_TRUE(panel->button(Dlg::kContinue)->isVisibleTo(panel));
    }
}

TEST_F(MacroEditor, ASingleKeyRecordingWritesTheKeyWithItsHoldTime) {
    const struct {
        const char* name;
        std::vector<Key> keys;
        // In the first case the 4000 ms before the press are dropped, and the 150 ms until the
        // release become 15 on the press. The last step gets 2, the 20 ms minimum. A key still
        // held at the stop is given a release, with 2 on both steps.
        std::vector<Step> steps;
        QStringList rows;
    } cases[] = {
        {"pressed and released",
         {{kKeyDown, kA, 4000}, {kKeyUp, kA, 150}},
         {{0x04, 0x80, 15}, {0x04, 0x00, 2}},
         {"A\u2193", "00h00min00.15s", "A\u2191", "00h00min00.02s"}},
        {"stopped while held",
         {{kKeyDown, kA, 0}},
         {{0x04, 0x80, 2}, {0x04, 0x00, 2}},
         {"A\u2193", "00h00min00.02s", "A\u2191", "00h00min00.02s"}},
        {"no key", {}, {}, {}},
    };
    ShowButton(kSingleKey);
    const uint8_t index = Button(kSingleKey).BtnIndex;
    // The cases share one button, so the last one shows that a recording without keys empties the
    // steps the case before it wrote.
    for (const auto& c : cases) {
        RecordKeys(c.keys);
        EXPECT_EQ(StepsOf(Button(kSingleKey)), c.steps) << c.name;
        // Four bytes for each step in use, so a press and a release give 8.
        EXPECT_EQ(Button(kSingleKey).ButtonSize, 4 * c.steps.size()) << c.name;
        EXPECT_EQ(Button(kSingleKey).BtnIndex, index);
        EXPECT_EQ(Button(kSingleKey).FunID, 3);
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_FALSE(panel->button(Dlg::kRecord)->GetCheck());
        EXPECT_EQ(panel->button(Dlg::kRecord)->text(), SkinText("Str_Record"));
    }
}

TEST_F(MacroEditor, AMacroTakesSixteenStepsAndAKeyHeldAtTheStartGivesItsReleaseFirst) {
    ShowButton(kMacro);
    std::vector<Key> keys{{kKeyUp, kB, 0}};
    // With B's release that makes 21 events. The first 16 fill the record and the last five A
    // events are dropped.
    for (int i = 0; i < 20; ++i) keys.push_back({i % 2 == 0 ? kKeyDown : kKeyUp, kA, 30});
    RecordKeys(keys);

    const std::vector<Step> steps = StepsOf(Button(kMacro));
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ(steps[0], (Step{0x05, 0x00, 3})) << "B released, no delay before it";
    // Step 1 is the first A press, so odd steps are presses. Each holds the 30 ms until the next
    // event as 3.
    for (size_t i = 1; i < 15; ++i) EXPECT_EQ(steps[i], (Step{0x04, uint8_t(i % 2 ? 0x80 : 0x00), 3})) << i;
    EXPECT_EQ(steps[15], (Step{0x04, 0x80, 2})) << "the stop's final 20 ms";
    EXPECT_EQ(Button(kMacro).ButtonSize, 64);
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 32);
    EXPECT_EQ(rows.front(), "B\u2191");
    EXPECT_EQ(rows.back(), "00h00min00.02s");
}

TEST_F(MacroEditor, ARecordingIsDroppedWhenRecordLosesTheFocusOrAnotherButtonIsShown) {
    const struct {
        const char* name;
        std::function<void()> drop;
    } cases[] = {{"focus lost",
                  [this] {
                      // The event is sent straight to the button, so the test does not depend on
                      // where the real focus is.
                      QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
                      QApplication::sendEvent(panel->button(Dlg::kRecord), &focusOut);
                  }},
                 {"another button shown", [this] {
                      ShowButton(kSingleKey);
                      // Going back to the macro is needed for the comparison of its rows. The
                      // recording was already dropped when the single key was shown.
                      ShowButton(kMacro);
                  }}};
    ShowButton(kMacro);
    // Both snapshots are taken before any recording and serve for both cases, so the second also
    // shows that the first left nothing behind.
    const QByteArray before = BytesOf(Button(kMacro));
    const QStringList rowsBefore = Rows();
    ASSERT_FALSE(rowsBefore.isEmpty());
    for (const auto& c : cases) {
        Click(Dlg::kRecord);
        Send({kKeyDown, kA, 0});
        Send({kKeyUp, kA, 100});
        // The rows follow the recording live. The last release has no delay row yet, as its delay
        // is known only at the next event or at the stop.
        EXPECT_EQ(Rows(), (QStringList{"A\u2193", "00h00min00.10s", "A\u2191"}));
        c.drop();

        EXPECT_EQ(BytesOf(Button(kMacro)), before) << c.name;
        EXPECT_EQ(Rows(), rowsBefore) << c.name;
        EXPECT_FALSE(panel->button(Dlg::kRecord)->GetCheck());
        EXPECT_EQ(panel->button(Dlg::kRecord)->GetColor(CButtonST::kFgOut), 0xC0C0C0u);
        // A late key must neither add a row nor start a recording of its own.
        Send({kKeyDown, kB, 0});
        EXPECT_EQ(Rows(), rowsBefore) << c.name << ": no recording takes keys any more";
    }
}

TEST_F(MacroEditor, DelayFieldsStoreTheDelayWithinTheirMaximaAndNoShorterThanTwentyMs) {
    ShowButton(kMacro);
    SelectRow(1);
    ASSERT_TRUE(FieldsShown());
    // The key and the press bit are kept aside because Usage also holds the ten-minute count, and
    // a delay written carelessly would overwrite bit 7.
    const uint8_t key = Button(kMacro).Steps[0].UsageID;
    const uint8_t make = Button(kMacro).Steps[0].Usage & 0x80;

    const struct {
        QStringList typed, shown;
        // 1h25 is 85 minutes: 8 tens, and 5 min 7.50 s left over as 30750 hundredths. The largest
        // delay, 20h59min59.99s, gives 125 tens and 59999.
        int ten, miniSec;
        const char* row;
    } cases[] = {
        {{"1", "25", "7", "50"}, {"1", "25", "7", "50"}, 8, 30750, "01h25min07.50s"},
        {{"25", "75", "75", "99"}, {"20", "59", "59", "99"}, 125, 59999, "20h59min59.99s"},
        {{"0", "0", "0", "0"}, {"0", "0", "0", "2"}, 0, 2, "00h00min00.02s"},
    };
    for (const auto& c : cases) {
        // Each setText is a change of its own, so the step is rewritten field by field and
        // compared after the fourth.
        for (int f = 0; f < 4; ++f) panel->edit(Dlg::kHourEdit + f)->setText(c.typed[f]);
        const UsageRecord& step = Button(kMacro).Steps[0];
        EXPECT_EQ(Fields(), c.shown) << c.row;
        EXPECT_EQ(step.Usage & 0x7F, c.ten) << c.row;
        EXPECT_EQ(uint16_t(step.MiniSec), c.miniSec) << c.row;
        EXPECT_EQ(step.Usage & 0x80, make);
        EXPECT_EQ(step.UsageID, key);
        EXPECT_EQ(panel->list(Dlg::kList)->GetText(1), c.row);
        EXPECT_EQ(panel->list(Dlg::kList)->GetCurSel(), 1);
    }

    // Leaving the row and returning fills the fields from the record again, so they no longer show
    // just what was typed.
    SelectRow(3);
    SelectRow(1);
    EXPECT_EQ(Fields(), (QStringList{"0", "0", "0", "2"})) << "the fields show the stored delay";
}

TEST_F(MacroEditor, OnlyDelayRowsTheUserMaySetOpenTheFields) {
    const struct {
        int button, row;
        // In a double click the delays of the first three steps stay closed and only the one after
        // the last release, row 7, opens. Row 6 is a key row and has no delay to edit.
        bool opens;
    } cases[] = {{kDoubleClick, 1, false}, {kDoubleClick, 3, false}, {kDoubleClick, 5, false},
                 {kDoubleClick, 7, true},  {kDoubleClick, 6, false}, {kSingleKey, 1, true}};
    for (const auto& c : cases) {
        ShowButton(c.button);
        SelectRow(c.row);
        EXPECT_EQ(FieldsShown(), c.opens) << c.button << " row " << c.row;
    }

    // showing a delay changes nothing, not even one below 20 ms as a file may hold it
    ShowButton(kMacro);
    const QByteArray macro = BytesOf(Button(kMacro));
    // The macro's fourth step has a delay of 0. Filling the fields must not count as typing, or
    // the 20 ms minimum would be written back.
    SelectRow(7);
    EXPECT_EQ(Fields(), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(BytesOf(Button(kMacro)), macro);

    // the first delay of a key held down is the hold itself
    ShowButton(kSingleKey);
    SelectRow(1);
    // Row 1 stays selected while Hold goes on and off, so the fields must follow the mode without
    // a new selection.
    Click(Dlg::kHold);
    EXPECT_FALSE(FieldsShown());
    Click(Dlg::kHold);
    EXPECT_TRUE(FieldsShown());
}

TEST_F(MacroEditor, ClickModeButtonsSetTheModeOrReturnToNormal) {
    ShowButton(kRightClick);
    const struct {
        Dlg::Control pressed;
        // Hold is 0x60, the bits of Continue and Toggle together. Going from Continue to Toggle
        // must therefore replace 0x20 with 0x40, as adding the bit would give Hold. Pressing the
        // active mode clears both bits.
        uint8_t mode;
        std::vector<bool> marks;
    } presses[] = {{Dlg::kContinue, 0x20, {true, false, false}},
                   {Dlg::kContinue, 0x00, {false, false, false}},
                   {Dlg::kContinue, 0x20, {true, false, false}},
                   {Dlg::kToggle, 0x40, {false, true, false}},
                   {Dlg::kHold, 0x60, {false, false, true}}};
    for (const auto& p : presses) {
        Click(p.pressed);
        EXPECT_EQ(Button(kRightClick).FunID, 0x01 | p.mode);
        EXPECT_EQ(Marks(), p.marks) << int(p.mode);
    }
    // Showing another button and coming back proves that the marks are read from each button's
    // record.
    ShowButton(kSingleKey);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
    ShowButton(kRightClick);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MacroEditor, TheProfilesLastPlainLeftClickKeepsItsMode) {
    ShowButton(kLeftClick);
    const QByteArray before = BytesOf(Button(kLeftClick));
    // With a mode set, the button would no longer be a plain left click and the profile would have
    // none, so the click is refused. The mark must not stay on either.
    Click(Dlg::kHold);
    EXPECT_EQ(boxes, QStringList{"Str_Need1Button"});
    EXPECT_EQ(BytesOf(Button(kLeftClick)), before);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
}

TEST_F(MacroEditor, AMouseFunctionWithoutStepsGetsTheDefaultClicks) {
    const struct {
        int button;
        size_t clicks;
    } cases[] = {{kRightClick, 1}, {kDoubleClick, 2}};
    for (const auto& c : cases) {
        ButtonHeader& mouse = Button(c.button);
        // Copied before the button is shown, because `mouse` refers to the live record that the
        // panel is about to fill.
        const uint8_t index = mouse.BtnIndex, funId = mouse.FunID, funExt = mouse.FunExt;
        std::fill(std::begin(mouse.Steps), std::end(mouse.Steps), UsageRecord{});
        mouse.ButtonSize = 0;
        // Showing the button is what writes the default steps. No click on the panel is needed.
        ShowButton(c.button);

        std::vector<Step> clicks;
        QStringList rows;
        for (size_t i = 0; i < c.clicks; ++i) {
            // A click is a press and a release with 20 ms each, so the double click expects the
            // pair twice, four steps and eight rows.
            clicks.insert(clicks.end(), {{0x4D, 0x80, 2}, {0x4D, 0x00, 2}});
            rows += {"CLK\u2193", "00h00min00.02s", "CLK\u2191", "00h00min00.02s"};
        }
        EXPECT_EQ(StepsOf(mouse), clicks) << c.button;
        EXPECT_EQ(mouse.ButtonSize, 8) << c.button;
        EXPECT_EQ(std::tie(mouse.BtnIndex, mouse.FunID, mouse.FunExt), std::tie(index, funId, funExt));
        EXPECT_EQ(Rows(), rows);
    }
}

}  // namespace
