// The basic settings panel: X and Y resolution of the current profile, stepped by
// 100 DPI inside the model's range with wrap-around. Changes go into the image
// only; Apply in the main window sends them.
#pragma once

#include "CSkinDialog.h"

class CBasicInfoDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 138 };
    enum Control {
        kTitle = 1007,
        kXLabel = 1070,
        kXValue = 1066,
        kXUp = 1072,
        kXDown = 1065,
        kYLabel = 1071,
        kYValue = 1067,
        kYUp = 1068,
        kYDown = 1069,
    };
    static constexpr QPoint kPosition{10, 70};

    // `mainBackground` is the main window's picture this panel's is composed over.
    CBasicInfoDlg(QWidget* mainWindow, const PackedPicture& mainBackground);

    // Shows the current profile's rates and makes the panel visible.
    void ShowValues();

protected:
    // Up and Down on an axis's arrows step that axis.
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Axis { X, Y };
    void Step(Axis axis, bool up);
    void ShowRate(Axis axis, int rate);
};
