#include <gtest/gtest.h>

#include <QTest>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CSkinDialog.h"
#include "CTransparentListBox.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinTestSupport.h"

namespace {

class SkinControlsTest : public testing::Test {
protected:
    void SetUp() override {
        SkinContext::Current().strings = &strings;
        QImage red(40, 16, QImage::Format_RGB32), blue(40, 16, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        blue.fill(qRgb(0, 0, 255));
        // The dialog tests expect this same grey to become a hole. It sits in a corner, so
        // CentreOf still reads plain blue.
        blue.setPixel(0, 0, qRgb(128, 128, 128));
        folder.WritePng("/Resource/hover.png", red);
        folder.WritePng("/Resource/rest.png", blue);
    }
    void TearDown() override { SkinContext::Current().strings = nullptr; }

    // Masks off the alpha byte, so results compare directly with 0xRRGGBB values.
    static QRgb CentreOf(QWidget* w) {
        const QImage shot = w->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF;
    }

    // Members are built in this order and destroyed in reverse: the application exists before the
    // dialog, and the dialog is gone before `folder` restores the context.
    QApplication& app = TestApp();
    ScratchProgramFolder folder;
    FakeStrings strings{{{u"Str_Apply", u"Apply"}}};
    CSkinDialog dialog{nullptr, SkinKind::Popup};
};

TEST_F(SkinControlsTest, SetupWithPicturesSizesToThePicture) {
    CButtonST* apply = dialog.AddButton(1000);
    // The names leave out /Resource, where SetUp wrote the files. Both pictures load, so the
    // button becomes 40 x 16 and the closing 5, 5 does not set its size.
    SetupSkinButton(&dialog, apply, "Str_Apply", "/hover.png", "/rest.png", kHoverText, kRestingText,
                    kRestingText, CButtonST::kTextCentre, 650, 700, 5, 5);
    EXPECT_EQ(apply->geometry(), QRect(650, 700, 40, 16));
    EXPECT_EQ(apply->text(), "Apply");
    EXPECT_EQ(apply->GetAlign(), CButtonST::kAlignOverlap);
    EXPECT_EQ(apply->GetColor(CButtonST::kFgIn), kHoverText);
    EXPECT_EQ(apply->font(), dialog.SkinFontOf());
    EXPECT_EQ(dialog.control(1000), apply);

    CButtonST* label = dialog.AddButton(1064);
    // This variant takes the caption itself, not a key, and without pictures the 100 x 15 passed
    // in becomes the size.
    SetupSkinButtonWithText(&dialog, label, "3", {}, {}, kRestingText, kRestingText, kRestingText,
                            CButtonST::kTextRight, 0, 27, 100, 15);
    EXPECT_EQ(label->geometry(), QRect(0, 27, 100, 15));
    EXPECT_EQ(label->text(), "3");
    EXPECT_FALSE(label->HasBitmaps());
}

TEST_F(SkinControlsTest, MissingPicturesLeaveACaptionOnlyButton) {
    CButtonST* button = dialog.AddButton(1061);
    button->resize(80, 20);
    // Str_NoText is not in the string table, so the caption ends up empty. With no picture to
    // measure, the button keeps the 80 x 20 it had and ignores the 1, 1.
    SetupSkinButton(&dialog, button, "Str_NoText", "/gone.png", "/gone.png", kHoverText, kRestingText,
                    kRestingText, CButtonST::kTextCentre, 10, 10, 1, 1);
    EXPECT_FALSE(button->HasBitmaps());
    EXPECT_EQ(button->geometry(), QRect(10, 10, 80, 20));
    EXPECT_TRUE(button->text().isEmpty());
}

TEST_F(SkinControlsTest, CheckBoxTogglesBeforeItsCommandAndShowsPictureByCheck) {
    CButtonST* tab = dialog.AddButton(1119, true);
    SetupSkinButton(&dialog, tab, {}, "/hover.png", "/rest.png", kHoverText, kRestingText, kRestingText,
                    CButtonST::kTextCentre, 0, 0, 0, 0);
    bool checkedInCommand = false;
    // Copies the check state while the command runs; reading it after the click could not show
    // which of the two came first.
    dialog.OnCommand(1119, [&] { checkedInCommand = tab->GetCheck(); });
    EXPECT_EQ(CentreOf(tab), 0x0000FFu);
    QTest::mouseClick(tab, Qt::LeftButton);
    EXPECT_TRUE(checkedInCommand);
    EXPECT_EQ(CentreOf(tab), 0xFF0000u) << "a checked box shows its first picture";
    tab->SetCheck(false);
    EXPECT_EQ(CentreOf(tab), 0x0000FFu);
}

TEST_F(SkinControlsTest, ListMeasuresFirstRowAndKeepsSelectionInStep) {
    CTransparentListBox* rows = dialog.AddList(1006, QRect(10, 25, 180, 200));
    int notified = 0;
    QObject::connect(rows, &CTransparentListBox::selectionChanged, [&] { ++notified; });
    EXPECT_EQ(rows->AddString("Basic setting"), 0);
    EXPECT_EQ(rows->GetItemHeight(), rows->MeasureItemHeight("Basic setting"));
    rows->AddString("Left button");
    rows->AddString("Right button");
    // Selects "Right button". The insert at 0 shifts it from row 2 to row 3, and deleting row 3
    // then removes the selected row, which leaves no selection and three rows.
    rows->SetCurSel(2);
    EXPECT_EQ(notified, 0) << "setting the selection in code sends no notification";
    EXPECT_EQ(rows->InsertString(0, "First"), 0);
    EXPECT_EQ(rows->GetCurSel(), 3);
    EXPECT_EQ(rows->DeleteString(3), 3);
    EXPECT_EQ(rows->GetCurSel(), -1);
    EXPECT_EQ(rows->InsertString(9, "x"), -1);

    // Two pixels below the end of row 0 is inside row 1. Unlike SetCurSel, a click by the user
    // does notify.
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(20, rows->GetItemHeight() + 2));
    EXPECT_EQ(rows->GetCurSel(), 1);
    EXPECT_EQ(notified, 1);
    rows->ResetContent();
    EXPECT_EQ(rows->GetCount(), 0);
    EXPECT_EQ(rows->GetCurSel(), -1);
}

// The keys step over rows that cannot be chosen (lines a list only names);
// a row's tooltip shows where the pointer rests on it.
TEST_F(SkinControlsTest, ListKeysPassOverDisabledRowsAndRowsKeepTheirToolTips) {
    CTransparentListBox* rows = dialog.AddList(1006, QRect(10, 25, 180, 200));
    for (const char* text : {"alpha", "skipped", "also skipped", "beta"}) rows->AddString(text);
    rows->EnableItem(1, false);
    rows->EnableItem(2, false);
    rows->SetItemToolTip(3, "beta, all of it");
    rows->SetCurSel(0);
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(rows->GetCurSel(), 3);
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(rows->GetCurSel(), 3);
    QTest::keyClick(rows, Qt::Key_Up);
    EXPECT_EQ(rows->GetCurSel(), 0);
    EXPECT_EQ(rows->GetItemToolTip(3), "beta, all of it");
    EXPECT_EQ(rows->GetItemToolTip(0), "");
    rows->EnableItem(3, false);
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(rows->GetCurSel(), 0) << "no row below to choose";
}

TEST_F(SkinControlsTest, EditKeepsItsLimitAndDigitsOnly) {
    CEditTrans* delay = dialog.AddEdit(1075, QRect(260, 240, 100, 23));
    delay->SetLimitText(2);
    delay->SetDigitsOnly(true);
    // The "a" is dropped as no digit, 7 and 5 fill the limit of two, and the 9 no longer fits.
    QTest::keyClicks(delay, "7a59");
    EXPECT_EQ(delay->text(), "75");
    // 0 is an ordinary colour and turns the fill on; kTransparent is the value that turns it off.
    delay->SetBackColor(0);
    EXPECT_TRUE(delay->autoFillBackground());
    delay->SetBackColor(CEditTrans::kTransparent);
    EXPECT_FALSE(delay->autoFillBackground());
}

}  // namespace
