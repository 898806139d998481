// The profile library of the mouse's model: its profiles by name with the
// profiles of the mouse that hold them now, saving a profile of the window
// into it, loading one into a profile of the mouse, renaming and removing.
// Opened from a rule's profile choice, it also gives back the name chosen.
// Files of the library that cannot be used are named after the profiles.
#pragma once

#include <QString>
#include <memory>

#include "CButtonST.h"
#include "CSkinDialog.h"
#include "ProfileLibraryModel.h"

namespace orvane {
class DeviceRecord;
}  // namespace orvane

class CProfileLibraryDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum Control {
        kTitle = 1007,
        kList = 1010,
        kNameLabel = 1011,
        kName = 1012,
        kClose = 1018,
        kProfileLabel = 1301,
        kSave = 1302,
        kLoad = 1303,
        kRename = 1304,
        kRemove = 1305,
        kChoose = 1306,        // only when a rule's profile is being chosen
        kFirstProfile = 1310,  // one per profile
    };

    // `record` is the window's mouse; `choosing` offers the command that gives
    // the selected name back (ChosenName) to a rule.
    CProfileLibraryDlg(QWidget* owner, orvane::DeviceRecord& record, bool choosing);
    ~CProfileLibraryDlg() override;

    int DoModal() { return exec(); }
    orvane::ProfileLibraryModel& Model() { return *m_model; }
    // The library profile chosen for a rule; empty unless chosen.
    const QString& ChosenName() const { return m_chosen; }

private:
    void OnEscape() override { reject(); }
    void OnEnter() override { button(kSave)->click(); }

    void SetupControls(bool choosing);
    void FillList();
    void CheckProfile(int profile);
    int ChosenProfile() const;
    void OnSelect();
    void OnSave();
    void OnLoad();
    void OnChoose();
    // Shows why a change was not made, when it was not.
    void Report(const std::string& problem);

    orvane::DeviceRecord& m_record;
    std::unique_ptr<orvane::ProfileLibraryModel> m_model;
    QString m_chosen;
};
