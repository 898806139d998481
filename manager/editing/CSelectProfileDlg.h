// The profile choice: the detail panel of a profile-switch button. One row per
// profile of the device; picking a row makes it the button's target profile.
#pragma once

#include "CSkinDialog.h"

class CSelectProfileDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 133 };
    enum Control { kTitle = 1007, kList = 1031 };
    static constexpr QPoint kPosition{10, 70};

    // `mainBackground` is the main window's picture this panel's is composed over.
    // The rows are built once, for the device present now.
    CSelectProfileDlg(QWidget* mainWindow, const PackedPicture& mainBackground);

    // Selects the current button's target profile (none when it has no row) and
    // shows the panel.
    void ShowForButton();

private:
    void OnSelChange();
};
