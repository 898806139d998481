// The README's picture of the tray item: its icon on a panel (with a profile
// the follower chose, and greyed without a mouse), its tooltip and its menu,
// and below the tooltip the icon of each profile and of the greyed mouse, then
// one profile at the sizes from 16 to 64; drawn by the tray's own code with the
// texts of a string file.
//
//   tray-screenshot PROGRAM_FOLDER LANGUAGE OUT.png
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <iostream>

#include "ProgramModules.h"
#include "StringTexts.h"
#include "TrayIconPicture.h"
#include "TrayMenu.h"
#include "TrayToolTip.h"

using namespace orvane;

namespace {

constexpr int kPanelHeight = 32;
constexpr int kIconSize = 22;
constexpr int kWidth = 560;

QPixmap ToolTipPicture(const QString& text) {
    QLabel label(text);
    label.setWindowFlags(Qt::ToolTip);
    label.setMargin(6);
    label.setStyleSheet(
        QStringLiteral("QLabel { background: #f7f7f2; color: #202020; border: 1px solid #8a8a8a; }"));
    label.adjustSize();
    return label.grab();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: tray-screenshot PROGRAM_FOLDER LANGUAGE OUT.png\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    ProgramModules modules;
    std::string error;
    if (!modules.Load(folder, error)) {
        std::cerr << "tray-screenshot: " << error << "\n";
        return 1;
    }
    const StringTexts strings(modules.CreateXml(), folder / "String", argv[2]);
    const TrayTexts texts = TrayTexts::Read(strings);

    TrayState state;
    state.activeProfile = 2;
    state.profileCount = 5;
    state.mouseConnected = true;
    state.application = QStringLiteral("steam_app_730");
    state.rule = QStringLiteral("steam_app_*");
    state.following = true;
    state.followerRunning = true;
    TrayMenu menu(texts);
    menu.Show(state);
    menu.Menu()->adjustSize();
    const QPixmap menuPicture = menu.Menu()->grab();
    const QPixmap toolTip = ToolTipPicture(TrayToolTip(state, texts));

    const int height =
        kPanelHeight + 8 + std::max(menuPicture.height(), toolTip.height() + 8 + 32 + 8 + 64) + 8;
    QImage picture(kWidth, height, QImage::Format_ARGB32);
    picture.fill(QColor(0x3a, 0x3f, 0x47));
    QPainter painter(&picture);
    painter.fillRect(0, 0, kWidth, kPanelHeight, QColor(0x20, 0x23, 0x28));
    const int iconTop = (kPanelHeight - kIconSize) / 2;
    const int iconLeft = kWidth - 3 * (kIconSize + 10);
    painter.drawPixmap(iconLeft, iconTop, DrawTrayIcon(2, true).pixmap(kIconSize));
    painter.drawPixmap(iconLeft + kIconSize + 10, iconTop, DrawTrayIcon(0, false).pixmap(kIconSize));
    // the menu opens under the icon, the tooltip beside it
    painter.drawPixmap(iconLeft - menuPicture.width() + kIconSize, kPanelHeight + 8, menuPicture);
    painter.drawPixmap(8, kPanelHeight + 8, toolTip);
    int left = 8;
    const int row = kPanelHeight + 8 + toolTip.height() + 8;
    for (int profile = 0; profile <= 5; ++profile) {
        const bool connected = profile > 0;
        painter.drawPixmap(left, row, DrawTrayIcon(connected ? profile : 0, connected).pixmap(32));
        left += 32 + 8;
    }
    left = 8;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        painter.drawPixmap(left, row + 32 + 8 + 64 - size, DrawTrayIcon(2, true).pixmap(size));
        left += size + 8;
    }
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[3]))) {
        std::cerr << "tray-screenshot: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
