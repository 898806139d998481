// The button list: the basic settings as row 0, then one row per button of the
// current profile with the name of its function. Selecting a row shows the
// button's picture and the panel that edits it; Set Function gives the button a
// new function from the function menu, within the two rules of assignment.
#pragma once

#include "CSkinDialog.h"

class CButtonListDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 129 };
    enum Control { kHidden1 = 1004, kHidden2 = 1005, kList = 1006, kTitle = 1007, kSetFunction = 1037 };
    static constexpr QPoint kPosition{500, 70};
    static constexpr int kHeight = 250;

    // `mainBackground` is the main window's picture this panel's is composed over.
    CButtonListDlg(QWidget* mainWindow, const PackedPicture& mainBackground);

    // Rebuilds the rows for the current device and profile and handles the
    // selection. Callers set m_nSelectedRow to -1 first so that the detail panel is
    // rebuilt for the new data.
    void FillButtonList();
    // Hides every detail panel and shows the one for a function menu entry number,
    // or the basic settings for -1.
    void ShowFunctionPanel(int code);

    int m_nSelectedRow = -1;

private:
    void OnSelChange();
    void OnSetFunction();
    void ShowButtonPicture(int button);

    QWidget* m_mainWindow;
};
