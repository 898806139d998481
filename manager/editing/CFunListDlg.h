// The function menu: a modal popup cut out of the main window's picture, listing
// the twelve functions a button can be given. A click on an entry picks it and
// closes the menu with OK; the close button and Escape cancel; Enter before any
// pick closes with OK and no entry (-1).
#pragma once

#include "CSkinDialog.h"

class CFunListDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 132 };
    enum Control { kClose = 1001, kTitle = 1007, kList = 1026 };
    static constexpr QPoint kOffset{100, 100};  // from the main window's top-left corner
    static constexpr int kHeight = 300;

    // `mainWindow` is a CSkinDialog whose picture the menu's is composed over.
    explicit CFunListDlg(QWidget* mainWindow);

    int m_nChosen = -1;

protected:
    void OnEnter() override { accept(); }
    void OnEscape() override { reject(); }

private:
    void OnSelChange();
};
