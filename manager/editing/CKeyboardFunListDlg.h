// The macro editor: the detail panel of a mouse function, a single key and a keyboard
// macro. It lists the button's steps (a key row and a delay row each), sets the click
// mode, edits the selected delay in four fields and records keys from the keyboard
// hook. Every change goes into the button at once, except a recording: it fills a
// copy that a second click on Record writes and Record losing the focus drops.
#pragma once

#include <optional>
#include <string>

#include "ButtonFunction.h"
#include "CSkinDialog.h"
#include "DelayFields.h"
#include "MacroRecorder.h"

class CKeyboardFunListDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 136 };
    enum Control {
        kTitle = 1007,
        kList = 1039,
        kContinue = 1079,
        kToggle = 1080,
        kHold = 1081,
        kClickType = 1082,
        kHourLabel = 1088,
        kMinuteLabel = 1089,
        kSecondLabel = 1090,
        kMiniSecondLabel = 1091,
        kHourEdit = 1092,
        kMinuteEdit = 1093,
        kSecondEdit = 1094,
        kMiniSecondEdit = 1095,
        kRecord = 1097,
        kHidden = 1101,
        kTimesTen = 1122,
    };
    static constexpr QPoint kPosition{10, 70};
    static constexpr int kBlinkMs = 1000;

    // `mainBackground` is the main window's picture this panel's is composed over.
    CKeyboardFunListDlg(QWidget* mainWindow, const PackedPicture& mainBackground);

    // Shows the current button: title, Record and Hold by its kind, its click mode and
    // its steps; a mouse function without steps gets the default click steps first.
    void ShowForButton();

    // The list row the user last selected, -1 for none; kept from button to button.
    int m_nSelectedRow = -1;

protected:
    // A key event of the keyboard hook.
    void OnUserMessage(uintptr_t wParam, intptr_t lParam) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelChange();
    void OnDelayChanged(orvane::DelayField field);
    void OnClickMode(Control pressed, orvane::ClickMode mode);
    void OnRecord();
    void StartRecording();
    void StopRecording();
    void CancelRecording();
    // Switches the hook off, stops the blink and gives Record its resting caption.
    void EndRecording();
    void Blink();

    void RebuildList();
    void AddRows(const orvane::ButtonHeader& button, int from, int to);
    void ShowClickMode(orvane::ClickMode mode);
    // Opens the delay fields when the selected row is an editable delay row, else hides them.
    void UpdateDelayFields();
    void OpenDelayFields(int row);
    void SetDelayFieldsVisible(bool visible);
    void SetRecordColours(uint32_t hover, uint32_t resting);

    std::optional<orvane::MacroRecorder> m_recording;  // set while a recording runs
    int m_nTimer = 0;                                  // the blink timer, 0 while none runs
    std::u16string m_unitTexts[3];                     // what m_units shows when the strings give it
    orvane::DelayUnits m_units;
};
