#include "ChildPanels.h"

#include "CBasicInfoDlg.h"
#include "CBitmapDlg.h"

namespace orvane {

namespace {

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
    if (!BasicInfo) BasicInfo = new CBasicInfoDlg(mainWindow, mainWindow->Background());
}

void ChildPanels::DestroyAll() {
    Destroy(Picture);
    Destroy(BasicInfo);
}

void ChildPanels::RefreshButtonList() {
    // until the button list exists, the basic settings stand as its first entry
    if (BasicInfo) BasicInfo->ShowValues();
}

}  // namespace orvane
