// The profile choice of the personal logo: one number button per profile and All.
// A number or All only records the choice; OK ends the dialog, chosen or not.
#pragma once

#include "CSkinDialog.h"

class CChooseProfileIndexDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 147 };
    enum Control { kTitle = 1007, kFirstNumber = 1130, kAll = 1135, kOk = 1018, kMessage = 1139 };
    static constexpr int kNumbers = 5;

    // Offers profiles 1 to `profileCount`, at most five: the dialog has five number
    // buttons, and those beyond the count are not made.
    CChooseProfileIndexDlg(QWidget* owner, int profileCount);

    // Runs the dialog modally; it ends only with OK (1).
    int DoModal() { return exec(); }

    // 0 while nothing is chosen, 1 to 5 for a profile, orvane::kAllProfiles (255)
    // for all of them.
    int m_nChoice = 0;

protected:
    void accept() override {}
    void reject() override {}
};
