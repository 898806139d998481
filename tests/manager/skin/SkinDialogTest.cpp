#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include "CBitmapDlg.h"
#include "CButtonST.h"
#include "CMessageDlg.h"
#include "PngImage.h"
#include "PopupPlacement.h"
#include "SkinTestSupport.h"
#include "SkinText.h"
#include "UserMessageEvent.h"

namespace {

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        // These boxes take their skin from the program folder named in the environment, not from a
        // scratch folder, because the size and placement tests need its real background.
        SkinContext::Current().programFolder = SkinContext::Current().dataFolder =
            qEnvironmentVariable("ORVANE_PROGRAM_DIR");
        SkinContext::Current().strings = &strings;
    }
    void TearDown() override { SkinContext::Current() = saved; }

    // Copied while the fixture is built, before SetUp changes anything. TearDown runs before the
    // members are destroyed, so the context no longer points at `strings` when that goes away.
    SkinContext saved = SkinContext::Current();
    FakeStrings strings{{{u"Str_SystemMessage", u"System Message"},
                         {u"Str_Yes", u"Yes"},
                         {u"Str_No", u"No"},
                         {u"Str_OK", u"OK"},
                         {u"Str_SaveFailed", u"The file could not be saved."}}};
};

// Runs a box of `mode` and answers it with `act` once it shows.
int RunBox(int mode, const QString& key, std::function<void(CMessageDlg*)> act) {
    // Must come before DoModal, which blocks: the polling timer behind it fires inside the box's
    // own event loop.
    WhenModalShows([act = std::move(act)](QWidget* modal) { act(qobject_cast<CMessageDlg*>(modal)); });
    CMessageDlg box(nullptr, mode, key);
    const int result = box.DoModal();
    // The result is available both as the return value and as a member, and the two have to agree.
    EXPECT_EQ(box.m_nResult, result);
    return result;
}

TEST_F(MessageBoxTest, QuestionOffersYesAndNoAndAnswersByButton) {
    // Mode 1 is the question box, where Yes answers 1 and No answers 2. Mode 0, used further down,
    // is the notice with OK alone.
    for (auto [button, expected] : {std::pair{CMessageDlg::kYes, 1}, {CMessageDlg::kNo, 2}}) {
        // clang before 16 cannot capture a structured binding
        const auto id = button;
        const int result = RunBox(1, "Str_SaveFailed", [id](CMessageDlg* box) {
            EXPECT_TRUE(box->button(CMessageDlg::kYes)->isVisible());
            EXPECT_TRUE(box->button(CMessageDlg::kNo)->isVisible());
            EXPECT_FALSE(box->button(CMessageDlg::kOk)->isVisible());
            box->button(id)->click();
        });
        EXPECT_EQ(result, expected) << id;
    }
}

TEST_F(MessageBoxTest, NoticeOffersOnlyOkAndEnterAnswersOne) {
    EXPECT_EQ(RunBox(0, "Str_SaveFailed",
                     [](CMessageDlg* box) {
                         EXPECT_TRUE(box->button(CMessageDlg::kOk)->isVisible());
                         EXPECT_FALSE(box->button(CMessageDlg::kYes)->isVisible());
                         EXPECT_FALSE(box->button(CMessageDlg::kNo)->isVisible());
                         box->button(CMessageDlg::kOk)->click();
                     }),
              1);
    // Return on a question gives 1, the same answer as Yes.
    EXPECT_EQ(RunBox(1, "Str_SaveFailed", [](CMessageDlg* box) { QTest::keyClick(box, Qt::Key_Return); }), 1);
}

// A question is answered by Yes or No alone: Escape and the desktop's close
// (Alt+F4, the title bar, the taskbar: a close of its window) leave it open.
TEST_F(MessageBoxTest, EscapeAndTheDesktopsCloseLeaveTheQuestionOpen) {
    const std::pair<const char*, std::function<void(CMessageDlg*)>> requests[] = {
        {"Escape", [](CMessageDlg* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"desktop's close", [](CMessageDlg* box) { box->windowHandle()->close(); }},
        {"close", [](CMessageDlg* box) { box->close(); }},
    };
    for (const auto& request : requests) {
        const int result = RunBox(1, "Str_SaveFailed", [&request](CMessageDlg* box) {
            request.second(box);
            QApplication::processEvents();
            EXPECT_TRUE(box->isVisible()) << request.first;
            box->button(CMessageDlg::kNo)->click();
        });
        EXPECT_EQ(result, 2) << request.first;
    }
}

TEST_F(MessageBoxTest, TheDesktopsCloseEndsANoticeWithoutAnAnswer) {
    EXPECT_EQ(RunBox(0, "Str_SaveFailed", [](CMessageDlg* box) { box->windowHandle()->close(); }), 0);
}

TEST_F(MessageBoxTest, ShowsTitleAndMessageOfItsKeyOverTheSkin) {
    // Never shown: captions, size and font are already in place when the constructor returns.
    CMessageDlg known(nullptr, 0, "Str_SaveFailed");
    EXPECT_EQ(known.button(CMessageDlg::kTitle)->text(), "System Message");
    EXPECT_EQ(known.button(CMessageDlg::kMessage)->text(), "The file could not be saved.");
    EXPECT_EQ(known.button(CMessageDlg::kOk)->text(), "OK");
    EXPECT_EQ(known.size(), known.BackgroundSize()) << "the box takes its background's size";
    EXPECT_EQ(known.font(), SkinFont(15));
    EXPECT_LE(QFontMetrics(known.font()).height(), 15);

    // The string reader has no text for this key, and the message stays empty instead of showing
    // the key.
    CMessageDlg unknown(nullptr, 0, "Str_NoSuchKey");
    EXPECT_TRUE(unknown.button(CMessageDlg::kMessage)->text().isEmpty());
}

TEST_F(MessageBoxTest, OpensCentredInTheUpperThirdOfItsParent) {
    QWidget parent;
    parent.setGeometry(100, 200, 800, 760);
    CMessageDlg box(&parent, 0, "Str_SaveFailed");
    const QSize size = box.BackgroundSize();
    // With an empty size the position below would say nothing about centring, so the test stops
    // here.
    ASSERT_FALSE(size.isEmpty());
    // Across, the centres of box and parent coincide. Down, the line a third into the box meets
    // the line a third into the parent: 200 + 253, less a third of the box height.
    EXPECT_EQ(box.pos(), QPoint(100 + 400 - size.width() / 2, 200 + 760 / 3 - size.height() / 3));
}

TEST(PopupPlacement, FollowsTheRules) {
    const QRect parent(100, 400, 800, 300);
    // Half of 288 is 144, a third of 300 is 100 and a third of 130 is 43, which gives (356, 457).
    EXPECT_EQ(CentredUpperThird(parent, QSize(288, 130)), QPoint(100 + 400 - 144, 400 + 100 - 43));
    // The popup ends 10 pixels above the parent: 400 - 375 - 10 puts its top at 15, still on the
    // screen.
    EXPECT_EQ(AboveParent(parent, QSize(240, 375)), QPoint(170, 400 - 375 - 10));
    // near the screen top the popup opens below the parent; a top of exactly 0 counts
    EXPECT_EQ(AboveParent(QRect(100, 50, 800, 300), QSize(240, 375)), QPoint(170, 50 + 300 + 10));
    // The top would be 385 - 375 - 10 = 0, so the popup goes below, to 695. A parent one pixel
    // lower gives a top of 1, and the popup stays above.
    EXPECT_EQ(AboveParent(QRect(100, 385, 800, 300), QSize(240, 375)), QPoint(170, 385 + 300 + 10));
    EXPECT_EQ(AboveParent(QRect(100, 386, 800, 300), QSize(240, 375)), QPoint(170, 1));
}

class SkinWindowTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void TearDown() override { SkinContext::Current() = saved; }

    // Presses the left button at (10, 10) of `w` and drags by `by`.
    static void Drag(QWidget* w, QPoint by) {
        const QPointF local(10, 10);
        // Taken once, before the widget moves, so the move and the release are both measured from
        // the point of the press.
        const QPointF global = w->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        // A move names no button of its own but carries the left one as held, as Qt reports a real
        // drag. sendEvent delivers at once, so the widget has its new position when Drag returns.
        QMouseEvent move(QEvent::MouseMove, local + by, global + by, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local + by, global + by, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    static QImage Picture(QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(20, 30, 40));
        return picture;
    }

    SkinContext saved = SkinContext::Current();
};

TEST_F(SkinWindowTest, ChildPanelsDragOnlyInDebugMode) {
    QWidget main;
    main.resize(800, 760);
    CSkinDialog panel(&main, SkinKind::ChildPanel);
    // The background gives the panel its 100 x 100 size, so the press at (10, 10) falls inside it.
    panel.SetBackground(Picture(QSize(100, 100)));
    panel.move(10, 70);
    main.show();

    SkinContext::Current().debugMode = false;
    Drag(&panel, QPoint(30, 20));
    EXPECT_EQ(panel.pos(), QPoint(10, 70));

    // The flag counts at the time of the drag, not when the panel is made: the same panel that
    // stayed put now goes from (10, 70) to (40, 90).
    SkinContext::Current().debugMode = true;
    Drag(&panel, QPoint(30, 20));
    EXPECT_EQ(panel.pos(), QPoint(40, 90));
}

TEST_F(SkinWindowTest, PopupsAlwaysDrag) {
    SkinContext::Current().debugMode = false;
    CSkinDialog popup(nullptr, SkinKind::Popup);
    popup.SetBackground(Picture(QSize(100, 100)));
    popup.move(200, 200);
    popup.show();
    // Read back after show(), so the comparison holds even where the desktop did not place the
    // window at (200, 200).
    const QPoint before = popup.pos();
    Drag(&popup, QPoint(25, -15));
    EXPECT_EQ(popup.pos(), before + QPoint(25, -15));

    CSkinDialog menu(nullptr, SkinKind::ComposedPopup);
    EXPECT_FALSE(menu.DragsOnPress()) << "a composed popup drags only in debug mode";
}

// Tiling desktops (sway, i3) float a window whose smallest and largest sizes
// agree and squeeze any other into a tile, cutting the skin off.
TEST_F(SkinWindowTest, WindowsOfTheirOwnTellTheDesktopTheSkinsSizeIsFixed) {
    for (SkinKind kind : {SkinKind::Popup, SkinKind::ComposedPopup}) {
        CSkinDialog window(nullptr, kind);
        window.SetBackground(Picture(QSize(120, 80)));
        // The second skin is smaller, so a minimum size left over from 120 x 80 would keep the
        // window too large.
        window.SetBackground(Picture(QSize(100, 60)));  // a new skin, a new size
        window.show();
        // A top-level widget has a window handle only once its native window exists, which show()
        // sees to. The limits are read there because that is what the desktop is told.
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_EQ(window.windowHandle()->minimumSize(), QSize(100, 60));
        EXPECT_EQ(window.windowHandle()->maximumSize(), QSize(100, 60));
    }
}

TEST_F(SkinWindowTest, ColourKeyPixelsAreHolesInBothLayouts) {
    QImage wide = Picture(QSize(20, 10));
    wide.setPixel(0, 0, qRgb(128, 128, 128));
    // One step of red away from the key, so it must stay solid. A 16-bit pixel keeps five bits of
    // red, where 128 and 129 look alike, so the mask has to come from the full-depth pixels.
    wide.setPixel(5, 5, qRgb(129, 128, 128));
    QImage packed(20, 10, QImage::Format_RGB16);
    packed.fill(0);
    // Writes the packed key straight into the first pixel; the rest of this picture is black and
    // therefore solid.
    reinterpret_cast<uint16_t*>(packed.scanLine(0))[0] = PngImage::Pack(128, 128, 128);

    for (const QImage& picture : {wide, packed}) {
        CSkinDialog dialog(nullptr, SkinKind::Popup);
        dialog.SetBackground(picture);
        EXPECT_EQ(dialog.size(), QSize(20, 10));
        EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(dialog.mask().contains(QPoint(5, 5)));
        // The last pixel of the last row, where a mask built one column or row short would show.
        EXPECT_TRUE(dialog.mask().contains(QPoint(19, 9)));
    }
}

// The second panel loading the same picture over the same parent at the same
// place takes the first one's copy without decoding it again; the file is
// overwritten in between to show that.
TEST_F(SkinWindowTest, ChildPanelsLoadingTheSamePictureDecodeItOnce) {
    ScratchProgramFolder folder;
    const QString name = QStringLiteral("/panel.png");
    folder.WritePng("/Resource" + name, Picture(QSize(40, 30)));
    const PackedPicture parentPicture(Picture(QSize(200, 200)));
    QWidget main;
    CSkinDialog first(&main, SkinKind::ChildPanel), second(&main, SkinKind::ChildPanel),
        elsewhere(&main, SkinKind::ChildPanel), afterReplaced(&main, SkinKind::ChildPanel);
    ASSERT_TRUE(first.LoadBackground(name, &parentPicture, QPoint(10, 10)));
    // The file now holds a 20 x 20 picture, so the size tells the source: 40 x 30 comes from the
    // first panel's copy, 20 x 20 from disk.
    folder.WritePng("/Resource" + name, Picture(QSize(40, 30)).scaled(20, 20));

    ASSERT_TRUE(second.LoadBackground(name, &parentPicture, QPoint(10, 10)));
    EXPECT_TRUE(second.Background().SharesPixelsWith(first.Background()));
    EXPECT_EQ(second.mask(), first.mask());
    // Only x differs, 12 against 10, and that is enough to rule out the shared copy.
    ASSERT_TRUE(elsewhere.LoadBackground(name, &parentPicture, QPoint(12, 10)));
    EXPECT_EQ(elsewhere.BackgroundSize(), QSize(20, 20)) << "another place decodes the file afresh";

    // a panel whose picture was replaced since is no source for the next
    first.SetBackground(Picture(QSize(40, 30)).scaled(5, 5));
    // Both panels at (10, 10) have to give up the picture, since either could serve as a source.
    // `elsewhere` still holds one, but for another place.
    second.SetBackground(Picture(QSize(40, 30)).scaled(5, 5));
    ASSERT_TRUE(afterReplaced.LoadBackground(name, &parentPicture, QPoint(10, 10)));
    EXPECT_EQ(afterReplaced.BackgroundSize(), QSize(20, 20));
}

TEST_F(SkinWindowTest, PicturePanelShowsDevicePictureAtItsPlace) {
    ScratchProgramFolder folder;
    folder.WritePng("/Database/VID1209_PID0003/BMP/Button02.png", Picture(QSize(30, 20)));
    // The two ids form the folder name as four hex digits each: 0x1209 and 0x0003 give
    // VID1209_PID0003.
    SkinContext::Current().vendorId = 0x1209;
    SkinContext::Current().productId = 0x0003;
    QWidget main;
    CBitmapDlg panel(&main);
    panel.ShowPicture("/BMP/Button02.png");
    // The test never moves the panel: (500, 400) is the panel's own place and 30 x 20 the
    // picture's size.
    EXPECT_EQ(panel.geometry(), QRect(500, 400, 30, 20));
    EXPECT_EQ(panel.Background().ToImage().pixel(0, 0), qRgb(20, 30, 40));
    // A picture that cannot be found clears the one on show instead of leaving it up, and the
    // panel keeps its place.
    panel.ShowPicture("/BMP/Missing.png");
    EXPECT_TRUE(panel.Background().isNull());
    EXPECT_EQ(panel.pos(), QPoint(500, 400));
}

// Showing the picture on show again decodes nothing; a file changed since is read afresh.
TEST_F(SkinWindowTest, PicturePanelDecodesAPictureOnShowOnlyWhenItsFileChanged) {
    ScratchProgramFolder folder;
    const QString name = QStringLiteral("/BMP/Main.png");
    const QString relative = "/Database/VID1209_PID0003" + name;
    folder.WritePng(relative, Picture(QSize(30, 20)));
    SkinContext::Current().vendorId = 0x1209;
    SkinContext::Current().productId = 0x0003;
    QWidget main;
    CBitmapDlg panel(&main);
    panel.ShowPicture(name);
    // Keeps the first picture for comparison; a second decode would have pixels of its own and
    // share none with it.
    const PackedPicture first = panel.Background();
    panel.ShowPicture(name);
    EXPECT_TRUE(panel.Background().SharesPixelsWith(first));

    // One pixel wider than before, so the size alone proves that the new file was read.
    folder.WritePng(relative, Picture(QSize(31, 20)));
    panel.ShowPicture(name);
    EXPECT_EQ(panel.Background().size(), QSize(31, 20));
}

// Records each private message through the OnUserMessage override, in order of arrival.
class MessageCounter : public CSkinDialog {
public:
    MessageCounter() : CSkinDialog(nullptr, SkinKind::ChildPanel) {}
    std::vector<std::pair<uintptr_t, intptr_t>> received;

protected:
    void OnUserMessage(uintptr_t wParam, intptr_t lParam) override { received.emplace_back(wParam, lParam); }
};

TEST_F(SkinWindowTest, PostedPrivateMessagesArriveInOrder) {
    MessageCounter panel;
    // postEvent takes ownership, so the events must come from new. Nothing arrives before
    // processEvents runs, and the -1 checks that lParam keeps its sign.
    QCoreApplication::postEvent(&panel, new UserMessageEvent(2, -1));
    QCoreApplication::postEvent(&panel, new UserMessageEvent(0x41, 300));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.received, (std::vector<std::pair<uintptr_t, intptr_t>>{{2, -1}, {0x41, 300}}));
}

}  // namespace
