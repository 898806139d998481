// The device picture panel: a child of the main window showing one picture of the
// mouse's device folder at (500, 400).
#pragma once

#include "CSkinDialog.h"

class CBitmapDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 137 };
    static constexpr QPoint kPosition{500, 400};

    explicit CBitmapDlg(QWidget* parent);

    // Shows the device folder's picture `name` ("/BMP/Main.png"). A missing
    // picture leaves the panel empty at its place.
    void ShowPicture(const QString& name);
};
