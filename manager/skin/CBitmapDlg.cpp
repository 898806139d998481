/*
 * Shows a device picture and decodes it again only when the file's path, size or time differs.
 */
#include "CBitmapDlg.h"

#include <QFileInfo>

#include "PngImage.h"
#include "SkinContext.h"

CBitmapDlg::CBitmapDlg(QWidget* parent) : CSkinDialog(parent, SkinKind::ChildPanel) { move(kPosition); }

void CBitmapDlg::ShowPicture(const QString& name) {
    const QString folder = SkinContext::Current().DeviceFolder();
    const QFileInfo file(folder + name);
    const PictureFile picture{file.filePath(), file.size(), file.lastModified()};
    // While the background is null each call loads again, even for an unchanged file.
    if (Background().isNull() || picture != m_shown) {
        PngImage png;
        SetBackground(png.LoadFile(folder, name));
        m_shown = picture;
    }
    move(kPosition);
    update();
}
