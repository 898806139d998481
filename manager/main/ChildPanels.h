// The main window's child panels, created once by it and reachable process-wide.
#pragma once

class CSkinDialog;
class CBitmapDlg;
class CBasicInfoDlg;
class CKeyboardFunListDlg;
class CSelectProfileDlg;
class CStringDlg;
class CButtonListDlg;

namespace orvane {

class ChildPanels {
public:
    CBitmapDlg* Picture = nullptr;
    CBasicInfoDlg* BasicInfo = nullptr;
    CKeyboardFunListDlg* KeyboardFunList = nullptr;
    CSelectProfileDlg* SelectProfile = nullptr;
    CStringDlg* String = nullptr;
    CButtonListDlg* ButtonList = nullptr;

    // Creates, in this order, the picture, basic settings, macro editor, profile
    // choice, string macro and button list panels that do not exist yet, as
    // children of `mainWindow`.
    void CreateMissing(CSkinDialog* mainWindow);
    // Destroys and deletes the panels in the order of creation.
    void DestroyAll();
    // The button list starts over: no selected row, filled from the image.
    void RefreshButtonList();
};

}  // namespace orvane
