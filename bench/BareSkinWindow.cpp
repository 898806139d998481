// A second floor of a Qt program's start, closer to the manager's first window:
// the main window's background picture, read by Qt's own PNG reader, under as
// many text controls as the manager's first window holds when it first paints
// (31 captioned buttons, 5 edit fields, 3 lists), with no skin code, modules,
// store or mouse. It tells its first paint the same way Orvane2 does.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include "FirstPaintProbe.h"

namespace {

constexpr int kCaptionedButtons = 31;
constexpr int kEditFields = 5;
constexpr int kLists = 3;

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(const QImage& picture) : m_picture(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(m_picture.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    QImage m_picture;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstPaintProbe::InstallIfAsked(application);
    PictureWindow window(QImage(QStringLiteral(ORVANE_PROGRAM_DIR "/Resource/central/800_600.png")));
    for (int i = 0; i < kCaptionedButtons; ++i) {
        auto* button = new QPushButton(QStringLiteral("Button %1").arg(i), &window);
        button->setGeometry(10 + (i % 4) * 120, 80 + (i / 4) * 30, 110, 24);
    }
    for (int i = 0; i < kEditFields; ++i)
        (new QLineEdit(QStringLiteral("Field %1").arg(i), &window))->move(520, 80 + i * 30);
    for (int i = 0; i < kLists; ++i) {
        auto* list = new QListWidget(&window);
        list->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
        list->setGeometry(10 + i * 170, 400, 160, 120);
    }
    window.show();
    return application.exec();
}
