// The main window open on the sample model against its virtual mouse, and the
// stand-in user's picks in the file chooser and the logo's profile choice.
#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <ostream>

#include "CButtonST.h"
#include "CChooseProfileIndexDlg.h"
#include "CFileDlg.h"
#include "ManagerFixture.h"
#include "PersonalLogo.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class CommandFixture : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        window = &OpenMainWindow();
        boxes.clear();
        TakeLog();
    }

    // The next file chooser ends with `name` (extension included) and `action`;
    // an empty name cancels it. The name goes in as the chooser returns it, so a
    // name the chooser itself would refuse reaches the command all the same.
    void ChooseFile(const QString& name, int action = CFileDlg::kActionMain) {
        dialogSteps.push_back([this, name, action](QWidget* modal) {
            auto* chooser = qobject_cast<CFileDlg*>(modal);
            if (!chooser) {
                ADD_FAILURE() << "another dialog showed instead of the file chooser";
                return static_cast<QDialog*>(modal)->done(QDialog::Rejected);
            }
            chooserKinds << chooser->m_nKind;
            if (name.isEmpty()) return chooser->done(QDialog::Rejected);
            const qsizetype n = std::min<qsizetype>(name.size(), CFileDlg::kResultChars - 1);
            std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), n, chooser->m_szResult);
            chooser->m_szResult[n] = 0;
            chooser->m_nAction = action;
            chooser->done(QDialog::Accepted);
        });
    }

    // The next profile choice gets a click on profile `choice` (1-5) or on All
    // (orvane::kAllProfiles), then OK; 0 clicks OK alone.
    void ChooseProfile(int choice) {
        dialogSteps.push_back([this, choice](QWidget* modal) {
            auto* dialog = qobject_cast<CChooseProfileIndexDlg*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "another dialog showed instead of the profile choice";
                return static_cast<QDialog*>(modal)->done(QDialog::Rejected);
            }
            ++profileChoicesShown;
            if (choice == orvane::kAllProfiles) dialog->button(CChooseProfileIndexDlg::kAll)->click();
            if (choice > 0 && choice <= CChooseProfileIndexDlg::kNumbers)
                dialog->button(CChooseProfileIndexDlg::kFirstNumber + choice - 1)->click();
            dialog->button(CChooseProfileIndexDlg::kOk)->click();
        });
    }

    QString InModelFolder(const QString& name) const { return ModelFolder() + QLatin1Char('/') + name; }

    COrvane2Dlg* window = nullptr;
    QList<int> chooserKinds;  // the kinds of the file choosers shown
    int profileChoicesShown = 0;
};
