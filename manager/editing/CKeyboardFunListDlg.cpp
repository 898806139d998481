/*
 * Shows the edited button's steps as list rows and lets the user change a delay, choose a click
 * mode or record new steps. Each step takes two rows: row / 2 is the step, and odd rows are the
 * delays. During a recording, key messages collect in m_recording, apart from the profile;
 * StopRecording copies the result into the button, while loss of focus discards it. Other edits go
 * straight into the header from EditedButton, and the row text is made again from that header.
 */
#include "CKeyboardFunListDlg.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QTimerEvent>

#include "AssignmentRules.h"
#include "ButtonSteps.h"
#include "CButtonST.h"
#include "CEditTrans.h"
#include "CMessageDlg.h"
#include "CTransparentListBox.h"
#include "DefaultClickSteps.h"
#include "EditedButton.h"
#include "KeyEvent.h"
#include "MacroEditorRules.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinContext.h"
#include "SkinText.h"
#include "StartupContext.h"

using namespace orvane;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;
// Two digits allow values up to 99, so OnDelayChanged still has to hold each field to its own
// maximum.
constexpr int kFieldLength = 2;
const QString kRecordPicture = QStringLiteral("/central/btn_02_17.png");
const QString kModeHover = QStringLiteral("/central/dpi_02_12.png");
const QString kModeResting = QStringLiteral("/central/dpi_01_12.png");

constexpr DelayField kFields[] = {DelayField::Hours, DelayField::Minutes, DelayField::Seconds,
                                  DelayField::Hundredths};

// Relies on the four edits having consecutive ids in the order of DelayField. The labels and the
// tables in the constructor are indexed the same way.
int EditOf(DelayField field) { return CKeyboardFunListDlg::kHourEdit + int(field); }

}  // namespace

CKeyboardFunListDlg::CKeyboardFunListDlg(QWidget* mainWindow, const PackedPicture& mainBackground)
    : CSkinDialog(mainWindow, SkinKind::ChildPanel) {
    LoadBackground(QStringLiteral("/central/List2.png"), &mainBackground, kPosition);
    move(kPosition);
    const int w = BackgroundSize().width();

    SetupSkinButton(this, AddButton(kRecord, true), QStringLiteral("Str_Record"), kRecordPicture,
                    kRecordPicture, kWhite, kRestingText, kRestingText, CButtonST::kTextCentre, 230, 145, 0,
                    0);
    SetupSkinButton(this, AddButton(kClickType), QStringLiteral("Str_ClickType"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 230, 41, w, 15);
    const struct {
        Control id;
        const char* key;
        int y;
    } modes[] = {{kContinue, "Str_ContinueClick", 61},
                 {kToggle, "Str_ToggleClick", 81},
                 {kHold, "Str_HoldClick", 101}};
    for (const auto& m : modes) {
        CButtonST* mode = AddButton(m.id, true);
        SetupSkinButton(this, mode, QString::fromLatin1(m.key), kModeHover, kModeResting, kRestingText,
                        kRestingText, kRestingText, CButtonST::kTextLeft, 230, m.y, 0, 0);
        mode->setGeometry(245, m.y, w, 15);
    }

    const char* labelKeys[] = {"Str_Hour", "Str_Minute", "Str_Second", "Str_MiniSecond"};
    const QRect editPlaces[] = {
        {260, 240, 100, 23}, {260, 280, 100, 20}, {260, 320, 100, 20}, {260, 360, 100, 20}};
    for (DelayField field : kFields) {
        const int i = int(field);
        // Labels start at y 225, 265, 305 and 345, each 15 pixels above its edit, which is exactly
        // a label's height.
        SetupSkinButton(this, AddButton(kHourLabel + i), QString::fromLatin1(labelKeys[i]), {}, {},
                        kRestingText, kRestingText, kRestingText, CButtonST::kTextLeft, 230, 225 + 40 * i,
                        100, 15);
        CEditTrans* value = AddEdit(EditOf(field), editPlaces[i]);
        value->setFont(SkinFontOf());
        value->SetTextColor(kRestingText);
        value->SetBackColor(kBlack);
        value->SetLimitText(kFieldLength);
        value->SetDigitsOnly(true);
        connect(value, &QLineEdit::textChanged, this, [this, field] { OnDelayChanged(field); });
    }
    SetupSkinButtonWithText(this, AddButton(kTimesTen), QStringLiteral("x10"), {}, {}, kRestingText,
                            kRestingText, kRestingText, CButtonST::kTextLeft, 360, 361, 100, 15);
    SetDelayFieldsVisible(false);

    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_KeybdFunTitle"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 0, 0, w, 15);
    CTransparentListBox* rows = AddList(kList, QRect(10, 25, 200, 650));
    rows->SetColor(kRestingText, kWhite, kBlack);
    rows->SetMode(1);
    AddButton(kHidden)->hide();

    if (SkinContext::Current().strings != nullptr) {
        const char* unitKeys[] = {"Str_LittleHR", "Str_LittleMin", "Str_LittleSec"};
        for (int i = 0; i < 3; ++i)
            m_unitTexts[i] = SkinText(QString::fromLatin1(unitKeys[i])).toStdU16String();
        m_units = {m_unitTexts[0], m_unitTexts[1], m_unitTexts[2]};
    }

    connect(rows, &CTransparentListBox::selectionChanged, this, [this] { OnSelChange(); });
    OnCommand(kContinue, [this] { OnClickMode(kContinue, ClickMode::Continue); });
    OnCommand(kToggle, [this] { OnClickMode(kToggle, ClickMode::Toggle); });
    OnCommand(kHold, [this] { OnClickMode(kHold, ClickMode::Hold); });
    OnCommand(kRecord, [this] { OnRecord(); });
    // a click gives Record the focus, and its loss cancels the recording
    button(kRecord)->setFocusPolicy(Qt::StrongFocus);
    button(kRecord)->installEventFilter(this);
}

// Fills the panel for the current button and shows it last. When there is no button, or it has no
// macro editor view, nothing is touched and the panel stays as it was.
void CKeyboardFunListDlg::ShowForButton() {
    ButtonHeader* edited = EditedButton();
    const std::optional<MacroEditorView> view = edited ? MacroEditorViewOf(*edited) : std::nullopt;
    if (!view) return;
    button(kRecord)->setVisible(view->showRecord);
    button(kHold)->setVisible(view->showHold);
    button(kTitle)->setText(
        QStringLiteral("%1 %2").arg(KeyText(view->titleFirst), KeyText(view->titleSecond)));
    // the focus has normally left Record by now, which cancelled any recording
    if (m_recording) {
        EndRecording();
        m_recording.reset();
    }
    ShowClickMode(ClickModeOf(*edited));
    // Comes before the rebuild because the rows are read from the header that this call is given
    // to fill.
    GiveDefaultClickSteps(*edited);
    RebuildList();
    show();
}

void CKeyboardFunListDlg::OnUserMessage(uintptr_t wParam, intptr_t lParam) {
    // events still queued when a recording ended belong to none
    if (!m_recording) return;
    const std::optional<KeyEvent> key = KeyEventFromMessage(wParam, lParam);
    if (!key) return;
    // Only the rows this key produced are appended: a count going from 4 to 6 adds rows 4 and 5,
    // and an unchanged count adds none.
    const int before = m_recording->RowCount();
    m_recording->Take(*key);
    AddRows(m_recording->Working(), before, m_recording->RowCount());
}

void CKeyboardFunListDlg::timerEvent(QTimerEvent* event) {
    // Zero means that no blink timer runs; other timers go on to the base class.
    if (m_nTimer != 0 && event->timerId() == m_nTimer)
        Blink();
    else
        CSkinDialog::timerEvent(event);
}

bool CKeyboardFunListDlg::eventFilter(QObject* watched, QEvent* event) {
    // Runs at each loss of focus, also when nothing is being recorded; then it just resets the
    // button and rebuilds the list from the header. The event is still passed on.
    if (watched == button(kRecord) && event->type() == QEvent::FocusOut) CancelRecording();
    return CSkinDialog::eventFilter(watched, event);
}

void CKeyboardFunListDlg::OnSelChange() {
    const int row = list(kList)->GetCurSel();
    // Selecting the same row again, as OnDelayChanged does after replacing its text, must not
    // refill the fields while the user is typing in them.
    if (row == m_nSelectedRow) return;
    m_nSelectedRow = row;
    UpdateDelayFields();
}

void CKeyboardFunListDlg::OnDelayChanged(DelayField field) {
    CEditTrans* changed = edit(EditOf(field));
    const uint32_t maximum = DelayFieldMaximum(field);
    // An empty field counts as 0. With a maximum of 59, typing 75 puts 59 in the field, and the
    // nested call that this causes does the storing.
    if (changed->text().toUInt() > maximum) {
        changed->setText(QString::number(maximum));  // runs this handler again with the maximum
        return;
    }
    ButtonHeader* edited = EditedButton();
    if (m_nSelectedRow < 0 || !edited) return;
    // All four fields are read whichever one changed, since the step's delay is set as a whole.
    const DelayFields fields{edit(kHourEdit)->text().toUInt(), edit(kMinuteEdit)->text().toUInt(),
                             edit(kSecondEdit)->text().toUInt(), edit(kMiniSecondEdit)->text().toUInt()};
    // A true result means the hundredths field has to show 2 instead of what was typed. Signals
    // are blocked so that this text does not start the handler again.
    if (SetDelayFromFields(edited->Steps[m_nSelectedRow / 2], fields)) {
        const QSignalBlocker quiet(edit(kMiniSecondEdit));
        edit(kMiniSecondEdit)->setText(QStringLiteral("2"));
    }
    CTransparentListBox* rows = list(kList);
    rows->DeleteString(m_nSelectedRow);
    rows->InsertString(m_nSelectedRow, QStringOf(StepRowText(*edited, m_nSelectedRow, m_units)));
    rows->SetCurSel(m_nSelectedRow);
}

void CKeyboardFunListDlg::OnClickMode(Control pressed, ClickMode mode) {
    ButtonHeader* edited = EditedButton();
    if (!edited) return;
    // Checked before the header is touched, against all buttons of the profile and not just this
    // one.
    if (const auto refusal = ClickModeRefusal(EditedProfileButtons(), Selection::Current().CurrentButton)) {
        CMessageDlg::Show(parentWidget(), 0, QStringOf(*refusal));
        button(pressed)->SetCheck(false);
        return;
    }
    SetClickMode(*edited, ClickModeAfterPress(ClickModeOf(*edited), mode));
    // The checks follow the mode now stored in the header rather than the button pressed, so the
    // three buttons agree with the profile.
    ShowClickMode(ClickModeOf(*edited));
    // Whether a delay row may be edited depends on the click mode, so the fields are opened or
    // hidden anew.
    UpdateDelayFields();
}

void CKeyboardFunListDlg::OnRecord() {
    if (m_recording)
        StopRecording();
    else
        StartRecording();
}

void CKeyboardFunListDlg::StartRecording() {
    const ButtonHeader* edited = EditedButton();
    if (!edited) return;
    // From here on keys go into the recording; the button's own header stays unchanged until
    // StopRecording.
    m_recording.emplace(*edited);
    SetDelayFieldsVisible(false);
    // Emptied so that the rows OnUserMessage appends are not mixed with the old steps.
    list(kList)->ResetContent();
    SetRecordColours(kRed, kRed);
    m_nTimer = startTimer(kBlinkMs);
    // Comes last, when m_recording exists, because OnUserMessage drops keys that arrive without
    // one.
    if (const InitKeyboardFn init = StartupContext::Current().InitKeyboard) init(this);
}

void CKeyboardFunListDlg::StopRecording() {
    // The result and the row count are taken first, since the reset below destroys the recording.
    const ButtonHeader finished = m_recording->Finished();
    const int recordedRows = m_recording->RowCount();
    EndRecording();
    m_recording.reset();
    // Finishing can leave more rows than were listed while recording: with 5 rows shown and 3
    // steps in use, row 5 is added here.
    AddRows(finished, recordedRows, 2 * StepsInUse(finished));
    // Looked up again rather than kept from the start; with no button to edit, the result is not
    // stored.
    if (ButtonHeader* edited = EditedButton()) *edited = finished;

    CTransparentListBox* rows = list(kList);
    // The selection dates from before the recording. Row 7 no longer exists in a list of 4 rows,
    // so it is forgotten, and the fields StartRecording hid stay hidden.
    if (m_nSelectedRow >= rows->GetCount()) {
        m_nSelectedRow = -1;
        return;
    }
    // A selection of -1 also gets here; -1 % 2 is -1, so the test below then opens no fields.
    rows->SetCurSel(m_nSelectedRow);
    // the recorded delays are the user's to change, whatever the click mode
    if (m_nSelectedRow % 2 == 1) OpenDelayFields(m_nSelectedRow);
}

// The button keeps the steps it had; the recording so far is dropped.
void CKeyboardFunListDlg::CancelRecording() {
    EndRecording();
    m_recording.reset();
    // The recording never wrote to the header, so rebuilding from it brings the old steps back.
    RebuildList();
}

void CKeyboardFunListDlg::EndRecording() {
    // called also when no recording runs: ending a hook that is off does nothing
    if (const UninitKeyboardFn uninit = StartupContext::Current().UninitKeyboard) uninit();
    if (m_nTimer != 0) killTimer(m_nTimer);
    m_nTimer = 0;
    CButtonST* record = button(kRecord);
    // Blinking may have stopped at either caption and check state, so both are put back together
    // with the colours.
    SetRecordColours(kWhite, kRestingText);
    record->setText(SkinText(QStringLiteral("Str_Record")));
    record->SetCheck(false);
}

// The caption alternates between Record and Save every second while recording.
void CKeyboardFunListDlg::Blink() {
    CButtonST* record = button(kRecord);
    // The check state remembers which caption comes next: checked leads to Save and unchecked to
    // Record, and it flips at each tick.
    const bool wasChecked = record->GetCheck();
    record->setText(SkinText(wasChecked ? QStringLiteral("Str_Save") : QStringLiteral("Str_Record")));
    record->SetCheck(!wasChecked);
}

void CKeyboardFunListDlg::RebuildList() {
    list(kList)->ResetContent();
    const ButtonHeader* edited = EditedButton();
    // Without an edited button the list stays empty and the step count is 0.
    const int steps = edited ? StepsInUse(*edited) : 0;
    if (edited) AddRows(*edited, 0, 2 * steps);
    // The old row may lie beyond the new steps, so it is worked out again from their count. It is
    // stored before SetCurSel, so that OnSelChange finds no difference and returns.
    m_nSelectedRow = SelectedRowAfterRebuild(m_nSelectedRow, steps);
    UpdateDelayFields();
    list(kList)->SetCurSel(m_nSelectedRow);
}

// `to` is exclusive. Callers pass as `from` the number of rows already listed, because a row's
// position in the list must equal its row number for row / 2 to find the step.
void CKeyboardFunListDlg::AddRows(const ButtonHeader& button, int from, int to) {
    for (int row = from; row < to; ++row) list(kList)->AddString(QStringOf(StepRowText(button, row, m_units)));
}

void CKeyboardFunListDlg::ShowClickMode(ClickMode mode) {
    button(kContinue)->SetCheck(mode == ClickMode::Continue);
    button(kToggle)->SetCheck(mode == ClickMode::Toggle);
    button(kHold)->SetCheck(mode == ClickMode::Hold);
}

void CKeyboardFunListDlg::UpdateDelayFields() {
    const ButtonHeader* edited = EditedButton();
    // m_nSelectedRow can be -1 here. The check has to reject it, as OpenDelayFields would compute
    // -1 / 2 = 0 and show the first step's delay.
    if (edited && IsEditableDelayRow(*edited, m_nSelectedRow))
        OpenDelayFields(m_nSelectedRow);
    else
        SetDelayFieldsVisible(false);
}

void CKeyboardFunListDlg::OpenDelayFields(int row) {
    const ButtonHeader* edited = EditedButton();
    if (!edited) return;
    // Row 5 is the delay of step 2.
    const DelayFields fields = DelayFieldsOf(edited->Steps[row / 2]);
    // The order must match the numeric values of DelayField, which index this array below.
    const uint32_t values[] = {fields.hours, fields.minutes, fields.seconds, fields.hundredths};
    for (DelayField field : kFields) {
        // showing a delay is no change of it
        const QSignalBlocker quiet(edit(EditOf(field)));
        edit(EditOf(field))->setText(QString::number(values[int(field)]));
    }
    SetDelayFieldsVisible(true);
}

// Labels, edits and the x10 caption are shown or hidden together, so no part of the delay editor
// is left behind alone.
void CKeyboardFunListDlg::SetDelayFieldsVisible(bool visible) {
    for (DelayField field : kFields) {
        button(kHourLabel + int(field))->setVisible(visible);
        edit(EditOf(field))->setVisible(visible);
    }
    button(kTimesTen)->setVisible(visible);
}

void CKeyboardFunListDlg::SetRecordColours(uint32_t hover, uint32_t resting) {
    CButtonST* record = button(kRecord);
    record->SetColor(CButtonST::kFgIn, hover);
    record->SetColor(CButtonST::kFgOut, resting);
    // Record holds the focus during a recording, so the focus colour has to follow the resting one
    // for the red to show.
    record->SetColor(CButtonST::kFgFocus, resting);
}
