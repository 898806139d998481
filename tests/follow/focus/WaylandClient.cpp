// A Wayland window with the app_id given on the command line, for the
// end-to-end scripts: focus_client APP_ID [RETITLE_MS]. With RETITLE_MS the
// window changes its title that often, as a game's frame counter or a
// download's progress does.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

namespace {

// something must be drawn for the compositor to map the window
class PlainWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan); }
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) return 2;
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    PlainWindow window;
    window.resize(200, 100);
    window.show();
    QTimer retitle;
    int titles = 0;
    QObject::connect(&retitle, &QTimer::timeout, [&] { window.setTitle(QString::number(++titles)); });
    if (argc == 3) retitle.start(QString::fromLocal8Bit(argv[2]).toInt());
    return application.exec();
}
