// Runs in a real X server (started by xvfb-run): the skin's windows are shaped by
// their colour key, so the desktop shows and clicks pass through the holes, and
// their captions are really drawn. Screenshots are left in the working folder.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "CBitmapDlg.h"
#include "CButtonST.h"
#include "CEditTrans.h"
#include "CMessageDlg.h"
#include "CTransparentListBox.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinTestSupport.h"

namespace {

// Magenta cannot be taken for caption text: its red and green differ by 255, where SilverPixels
// allows less than 24.
const QRgb kDesktop = qRgb(255, 0, 255);

// A plain desktop behind the skin's windows that notes where it was clicked.
class Desktop : public QWidget {
public:
    Desktop() {
        setWindowFlags(Qt::FramelessWindowHint);
        // Covers the whole primary screen, so that any hole in a window above shows this colour
        // and passes its clicks here.
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }
    // Lies off the screen, so a click that never arrived cannot be taken for one at a real
    // position.
    QPoint lastPress{-1, -1};

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kDesktop); }
    void mousePressEvent(QMouseEvent* event) override { lastPress = event->globalPosition().toPoint(); }
};

class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        SkinContext::Current().programFolder = SkinContext::Current().dataFolder =
            qEnvironmentVariable("ORVANE_PROGRAM_DIR");
        SkinContext::Current().strings = &strings;
        // These ids are the ones in the name of the sample device folder VID1209_PID0001.
        SkinContext::Current().vendorId = 0x1209;
        SkinContext::Current().productId = 0x0001;
        // The desktop must be up before any skin window, so that it lies beneath them when the
        // screen is grabbed.
        desktop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
    }

    static QImage Screen() {
        // qWait keeps the event loop running, so pending paints are carried out and the X server
        // has time to show them before the grab.
        QTest::qWait(300);
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Pixels of `area` close to the caption colour silver.
    static int SilverPixels(const QImage& shot, const QRect& area) {
        int count = 0;
        // QRect's bottom and right are the last row and column inside it, hence the inclusive
        // loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Accepts any light, nearly neutral colour: (192, 192, 192) and white both count,
                // while a strong tint or a dark grey does not.
                if (c.red() > 150 && std::abs(c.red() - c.green()) < 24 && std::abs(c.red() - c.blue()) < 24) ++count;
            }
        return count;
    }
    QImage ShowBox(CMessageDlg& box, const QString& file) {
        box.move(300, 300);
        box.show();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QImage shot = Screen();
        // The margin of 20 pixels keeps some desktop in the saved file, so the shape of the box
        // can be seen by eye.
        shot.copy(box.geometry().adjusted(-20, -20, 20, 20)).save(file);
        return shot;
    }

    // Captions by key. SetupSkinButton is given such a key, whereas SetupSkinButtonWithText is
    // given the text itself.
    FakeStrings strings{{{u"Str_SystemMessage", u"System Message"},
                         {u"Str_Yes", u"Yes"},
                         {u"Str_No", u"No"},
                         {u"Str_OK", u"OK"},
                         {u"Str_Apply", u"Apply"},
                         {u"Str_Cancel", u"Cancel"},
                         {u"Str_Advanced", u"Advanced"},
                         {u"Str_Record", u"Record"},
                         {u"Str_ClickType", u"Click type"},
                         {u"Str_Continue", u"Continuous"},
                         {u"Str_Toggle", u"Toggle"},
                         {u"Str_Hold", u"Hold"},
                         {u"Str_KeybdFunTitle", u"Keyboard macro"},
                         {u"Str_ButtonListTitle", u"Buttons"},
                         {u"Str_Setting", u"Set function"},
                         {u"Str_Overwrite", u"A file with this name exists. Replace it?"},
                         {u"Str_SaveDone", u"The configuration was saved."}}};
    // Members are built in the order they are declared, and a QWidget needs a QApplication, so
    // this must stay above desktop.
    QApplication& app = TestApp();
    Desktop desktop;
};

TEST_F(ScreenshotTest, MessageBoxIsShapedByItsKeyAndDrawsItsCaptions) {
    CMessageDlg question(nullptr, 1, "Str_Overwrite");
    const QImage shot = ShowBox(question, "screenshot_question.png");
    const QRect box = question.geometry();
    // The corner checks below look for the picture's own corners, so they mean something only if
    // the window is exactly as large as its picture.
    ASSERT_EQ(box.size(), question.BackgroundSize());

    // The mask drops the alpha byte, leaving just the colour to compare.
    EXPECT_EQ(shot.pixel(box.topLeft()) & 0xFFFFFF, kDesktop & 0xFFFFFF) << "rounded corner is a hole";
    EXPECT_EQ(shot.pixel(box.bottomRight()) & 0xFFFFFF, kDesktop & 0xFFFFFF);
    EXPECT_NE(shot.pixel(box.center()) & 0xFFFFFF, kDesktop & 0xFFFFFF) << "the face is drawn";
    EXPECT_GT(SilverPixels(shot, QRect(box.left(), box.top(), box.width(), 15)), 20) << "title text";
    // Rows 32 to 76 of the box, well below the 15 rows counted for the title, so neither text can
    // stand in for the other.
    EXPECT_GT(SilverPixels(shot, QRect(box.left() + 5, box.top() + 32, box.width() - 5, 45)), 40) << "message";

    // The click goes through the X server, which decides by window shape who gets it. An event
    // sent by QTest would go straight to a chosen widget and prove nothing about the hole.
    QProcess::execute("xdotool", {"mousemove", QString::number(box.left()), QString::number(box.top()), "click", "1"});
    // execute has waited for the tool to finish, but the press still has to be taken from the
    // event queue.
    QTest::qWait(300);
    EXPECT_EQ(desktop.lastPress, box.topLeft()) << "a click on a hole reaches the window below";
    // The next box opens at the same place, so this one has to go first.
    question.hide();

    CMessageDlg notice(nullptr, 0, "Str_SaveDone");
    ShowBox(notice, "screenshot_notice.png");
    notice.hide();
}

TEST_F(ScreenshotTest, MainWindowWithChildPanels) {
    // Everything is built before the main window is shown, and only that window is shown
    // explicitly: Qt shows existing children with their parent, but not those added to a parent
    // already visible.
    CSkinDialog main(nullptr, SkinKind::Popup);
    // Has to come before the panels, which are blended over this background.
    main.LoadBackground("/central/800_600.png");
    SetupSkinButtonWithText(&main, main.AddButton(1007), "Orvane Pro 10", {}, {}, 0xFFFF00, 0xFFFF00, 0xFFFF00,
                            CButtonST::kTextRight, 0, 0, 790, 30);
    // Five buttons side by side, at x 100, 150, 200, 250 and 300, with ids 1025 to 1029. The one
    // checked below, 1026, carries the caption "2".
    for (int i = 0; i < 5; ++i)
        SetupSkinButtonWithText(&main, main.AddButton(1025 + i, true), QString::number(i + 1), {}, {}, 0xFFFF00,
                                kRestingText, kRestingText, CButtonST::kTextCentre, 100 + 50 * i, 10, 50, 50);
    main.button(1026)->SetCheck(true);
    for (auto [id, text, x] : {std::tuple{1117, "H", 670}, {1118, "A", 700}, {1120, "X", 730}})
        SetupSkinButtonWithText(&main, main.AddButton(id), text, {}, {}, kHoverText, kRestingText, kRestingText,
                                CButtonST::kTextCentre, x, 30, 20, 20);
    for (auto [id, key, y] : {std::tuple{1061, "Str_Advanced", 650}, {1000, "Str_Apply", 700},
                              {1001, "Str_Cancel", 720}})
        SetupSkinButton(&main, main.AddButton(id), key, "/central/btn_02_17.png", "/central/btn_02_17.png",
                        kHoverText, kRestingText, kRestingText, CButtonST::kTextCentre, 650, y, 0, 0);

    CSkinDialog macro(&main, SkinKind::ChildPanel);
    // The position given for blending and the one passed to move must agree, or the background
    // seen through the panel would not line up with the window around it.
    macro.LoadBackground("/central/List2.png", &main.Background(), QPoint(10, 70));
    macro.move(10, 70);
    const int w = macro.width();
    SetupSkinButton(&macro, macro.AddButton(1007), "Str_KeybdFunTitle", {}, {}, kRestingText, kRestingText,
                    kRestingText, CButtonST::kTextLeft, 0, 0, w, 15);
    SetupSkinButton(&macro, macro.AddButton(1036), "Str_Record", "/central/btn_02_17.png",
                    "/central/btn_02_17.png", kHoverText, kRestingText, kRestingText, CButtonST::kTextCentre, 230,
                    145, 0, 0);
    SetupSkinButton(&macro, macro.AddButton(1040), "Str_ClickType", {}, {}, kRestingText, kRestingText,
                    kRestingText, CButtonST::kTextLeft, 230, 41, w, 15);
    int y = 61;
    for (auto [id, key] : {std::pair{1041, "Str_Continue"}, {1042, "Str_Toggle"}, {1043, "Str_Hold"}}) {
        CButtonST* mode = macro.AddButton(id, true);
        SetupSkinButton(&macro, mode, key, "/central/dpi_02_12.png", "/central/dpi_01_12.png", kRestingText,
                        kRestingText, kRestingText, CButtonST::kTextLeft, 230, y, 0, 0);
        // Replaces the position passed above, so it has to come after the setup. The three modes
        // end up at y 61, 81 and 101, each 150 wide to leave room for its caption.
        mode->setGeometry(245, y, 150, 15);
        y += 20;
    }
    macro.button(1041)->SetCheck(true);
    // Ends at y 675, the least height PictureSetTest demands of List2.png.
    CTransparentListBox* steps = macro.AddList(1034, QRect(10, 25, 200, 650));
    steps->SetColor(kRestingText, kHoverText, 0);
    for (const char* row : {"Ctrl (L) down", "   30 ms", "C down", "   20 ms", "C up", "   20 ms", "Ctrl (L) up"})
        steps->AddString(row);
    steps->SetCurSel(2);
    CEditTrans* seconds = macro.AddEdit(1077, QRect(260, 240, 100, 23));
    seconds->SetTextColor(kRestingText);
    seconds->SetBackColor(0);
    seconds->setText("0");

    CSkinDialog buttons(&main, SkinKind::ChildPanel);
    buttons.LoadBackground("/central/List1.png", &main.Background(), QPoint(500, 70));
    // Keeps the width of the picture but cuts the panel to 250 rows, fewer than the 300 the
    // picture must have. The button at y 220 still starts inside.
    buttons.setGeometry(500, 70, buttons.width(), 250);
    SetupSkinButton(&buttons, buttons.AddButton(1007), "Str_ButtonListTitle", {}, {}, kRestingText, kRestingText,
                    kRestingText, CButtonST::kTextLeft, 0, 0, buttons.width(), 15);
    SetupSkinButton(&buttons, buttons.AddButton(1037), "Str_Setting", "/central/btn_02_17.png",
                    "/central/btn_02_17.png", kHoverText, kRestingText, kRestingText, CButtonST::kTextCentre, 10,
                    220, 0, 0);
    CTransparentListBox* list = buttons.AddList(1006, QRect(10, 25, 180, 200));
    list->SetColor(kRestingText, kHoverText, 0);
    for (const char* row : {"Basic setting", "Left click", "Right click", "Middle click", "Back", "Forward"})
        list->AddString(row);
    list->SetCurSel(0);

    CBitmapDlg picture(&main);
    picture.ShowPicture("/BMP/Main.png");

    // Away from the screen corner, so desktop is visible around the window and the positions
    // checked below are offset by (100, 100).
    main.move(100, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QImage shot = Screen();
    shot.copy(main.geometry()).save("screenshot_main.png");
    EXPECT_EQ(shot.pixel(main.geometry().topLeft()) & 0xFFFFFF, kDesktop & 0xFFFFFF);
    // The panel sits at (10, 70) in the main window, so its title strip starts at (110, 170) on
    // the screen.
    EXPECT_GT(SilverPixels(shot, QRect(main.pos() + QPoint(10, 70), QSize(w, 15))), 20) << "panel title";
    // The offset (20, 95) is the panel's (10, 70) plus the list's (10, 25), so this counts text in
    // the first rows of the macro list.
    EXPECT_GT(SilverPixels(shot, QRect(main.pos() + QPoint(20, 95), QSize(180, 60))), 40) << "list rows";
}

}  // namespace
