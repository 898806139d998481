// A Wayland window with the app_id given on the command line, for the
// end-to-end scripts: focus_client APP_ID
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {

// something must be drawn for the compositor to map the window
class PlainWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan); }
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) return 2;
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    PlainWindow window;
    window.resize(200, 100);
    window.show();
    return application.exec();
}
