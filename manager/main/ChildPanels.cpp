/*
 * Manages the main window's panels through plain pointers in which null means not created.
 * CreateMissing fills only null pointers and DestroyAll sets them back to null, so either may be
 * called repeatedly and in turn.
 */
#include "ChildPanels.h"

#include "CBasicInfoDlg.h"
#include "CBitmapDlg.h"
#include "CButtonListDlg.h"
#include "CKeyboardFunListDlg.h"
#include "CSelectProfileDlg.h"
#include "CStringDlg.h"

namespace orvane {

namespace {

// Takes the pointer by reference so that the caller's own field becomes null; deleting null does
// nothing. The panel headers must stay included, as delete needs the complete type to run the
// destructor.
template <typename Panel>
void Destroy(Panel*& panel) {
    delete panel;
    panel = nullptr;
}

}  // namespace

void ChildPanels::CreateMissing(CSkinDialog* mainWindow) {
    if (!Picture) {
        Picture = new CBitmapDlg(mainWindow);
        Picture->ShowPicture(QStringLiteral("/BMP/Main.png"));
        Picture->show();
    }
    const PackedPicture& background = mainWindow->Background();
    if (!BasicInfo) BasicInfo = new CBasicInfoDlg(mainWindow, background);
    if (!KeyboardFunList) KeyboardFunList = new CKeyboardFunListDlg(mainWindow, background);
    if (!SelectProfile) SelectProfile = new CSelectProfileDlg(mainWindow, background);
    if (!String) String = new CStringDlg(mainWindow, background);
    if (!ButtonList) {
        ButtonList = new CButtonListDlg(mainWindow, background);
        ButtonList->show();
    }
}

void ChildPanels::DestroyAll() {
    Destroy(Picture);
    Destroy(BasicInfo);
    Destroy(KeyboardFunList);
    Destroy(SelectProfile);
    Destroy(String);
    Destroy(ButtonList);
}

void ChildPanels::RefreshButtonList() {
    // Null before CreateMissing and after DestroyAll, when there is no list to refresh.
    if (!ButtonList) return;
    ButtonList->m_nSelectedRow = -1;
    ButtonList->FillButtonList();
}

}  // namespace orvane
