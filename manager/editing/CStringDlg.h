// The keyboard string panel: the detail panel of a button that types a short text.
// The text lives in the button's steps, one per character; every change of the field
// is written into them at once, and characters the mouse cannot type are taken out of
// the field as they are typed.
#pragma once

#include <memory>

#include "CSkinDialog.h"
#include "KeyboardLayout.h"

class CStringDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 139 };
    enum Control { kTitle = 1007, kEdit = 1075 };
    static constexpr QPoint kPosition{10, 70};

    // `mainBackground` is the main window's picture this panel's is composed over.
    CStringDlg(QWidget* mainWindow, const PackedPicture& mainBackground);

    // Puts the text the current button types into the field, gives the field the
    // focus and shows the panel. The keyboard layout is read again each time, so a
    // layout the user switched to meanwhile applies.
    void ShowForButton();

private:
    void OnTextChanged();

    std::unique_ptr<orvane::KeyboardLayout> m_layout;  // the layout characters are typed with
};
