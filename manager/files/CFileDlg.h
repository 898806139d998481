// The skinned file chooser: lists one kind of file of the mouse's device folder
// by bare name, lets the user pick one or type a new name, and returns the name
// with the kind's extension.
#pragma once

#include "CSkinDialog.h"

class CFileDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 130 };
    enum Control {
        kTitle = 1007,
        kUp = 1004,
        kDown = 1005,
        kList = 1010,
        kNameLabel = 1011,
        kName = 1012,
        kMain = 1013,
        kCancel = 1014,
        kNew = 1015,
        kDelete = 1016,
    };
    enum Kind { kSaveConfig = 0, kLoadConfig = 1, kLoadFirmware = 2, kChooseLogo = 3, kEditLogos = 4 };
    enum Action { kActionCancel = 0, kActionMain = 1, kActionNew = 2, kActionDelete = 3 };
    static constexpr int kResultChars = 128;

    // `owner` is the window active when the chooser opens (the advanced settings).
    explicit CFileDlg(QWidget* owner);

    // Builds the controls for m_nKind and runs the dialog modally; OK (1) means a
    // name was chosen into m_szResult, m_nAction saying which button ended it.
    int DoModal();

    int m_nKind = kLoadConfig;
    QString m_strName;
    char16_t m_szResult[kResultChars] = {};
    int m_nAction = kActionCancel;

private:
    void OnEnter() override { OnMain(); }
    void OnEscape() override;

    void Build();
    void FillList();
    void OnMain();
    // New and Delete: a name only in the logo kind.
    void OnLogoCommand(int action);
    // Ends with OK when the name field holds a name the kind accepts, else as Cancel.
    void EndWithTypedName(const char16_t* extension);
    void Scroll(int rows);
    void OnSelChange();
};
