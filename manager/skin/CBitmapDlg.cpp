#include "CBitmapDlg.h"

#include "PngImage.h"
#include "SkinContext.h"

CBitmapDlg::CBitmapDlg(QWidget* parent) : CSkinDialog(parent, SkinKind::ChildPanel) { move(kPosition); }

void CBitmapDlg::ShowPicture(const QString& name) {
    PngImage png;
    SetBackground(png.LoadFile(SkinContext::Current().DeviceFolder(), name));
    move(kPosition);
    update();
}
