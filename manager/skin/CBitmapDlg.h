// The device picture panel: a child of the main window showing one picture of the
// mouse's device folder at (500, 400).
#pragma once

#include <QDateTime>

#include "CSkinDialog.h"

class CBitmapDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 137 };
    static constexpr QPoint kPosition{500, 400};

    explicit CBitmapDlg(QWidget* parent);

    // Shows the device folder's picture `name` ("/BMP/Main.png"). A missing
    // picture leaves the panel empty at its place. The picture shown already,
    // from a file that has not changed since, is not decoded again.
    void ShowPicture(const QString& name);

private:
    struct PictureFile {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const PictureFile&) const = default;
    };

    PictureFile m_shown;
};
