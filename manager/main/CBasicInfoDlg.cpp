/*
 * Shows the X and Y rates of the current profile in a child panel and lets arrow buttons or the Up
 * and Down keys change them. Both ways end in Step, which writes the new rate straight into the
 * device record's image and then refreshes that axis through ShowRate. The profile is looked up
 * afresh each time, so the panel follows the shared Selection; after the selection changes,
 * ShowValues must be called to bring the display up to date.
 */
#include "CBasicInfoDlg.h"

#include <QKeyEvent>
#include <array>

#include "CButtonST.h"
#include "DpiStep.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"

using namespace orvane;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
const QString kUpHover = QStringLiteral("/central/load_02_07.png");
const QString kUpResting = QStringLiteral("/central/load_01_07.png");
const QString kDownHover = QStringLiteral("/central/load_02_10.png");
const QString kDownResting = QStringLiteral("/central/load_01_10.png");

// Gives null without a record or when the current profile is outside 0 to ProfileNum() - 1.
// Otherwise the result points into the record's image, so a write through it changes the record
// itself.
ProfileHeader* CurrentProfileHeader() {
    const Selection& s = Selection::Current();
    DeviceRecord* record = s.Record();
    if (!record || s.CurrentProfile < 0 || s.CurrentProfile >= record->ProfileNum()) return nullptr;
    return ProfileHeaderOf(record->Image.data(), record->ButtonNum(), s.CurrentProfile);
}

}  // namespace

CBasicInfoDlg::CBasicInfoDlg(QWidget* mainWindow, const PackedPicture& mainBackground)
    : CSkinDialog(mainWindow, SkinKind::ChildPanel) {
    move(kPosition);
    LoadBackground(QStringLiteral("/central/List2.png"), &mainBackground, kPosition);
    move(kPosition);
    const int w = BackgroundSize().width();

    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_BasicSetting"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 0, 0, w, 15);
    // One row per axis; the places in the loop are offsets from y. For the Y axis at 110, the
    // value stands at 140 and the arrows at 130 and 150.
    const struct {
        Control label, value, up, down;
        const char* key;
        int y;
    } axes[] = {{kXLabel, kXValue, kXUp, kXDown, "Str_XDPI", 30}, {kYLabel, kYValue, kYUp, kYDown, "Str_YDPI", 110}};
    for (const auto& a : axes) {
        SetupSkinButton(this, AddButton(a.label), QString::fromLatin1(a.key), {}, {}, kRestingText, kRestingText,
                        kRestingText, CButtonST::kTextLeft, 50, a.y, w, 15);
        // The 100 is only a starting text: ShowValues replaces it at the end of the constructor if
        // there is a current profile, and otherwise it stays.
        SetupSkinButtonWithText(this, AddButton(a.value), QStringLiteral("100"), {}, {}, kWhite, kWhite, kWhite,
                                CButtonST::kTextLeft, 90, a.y + 30, 50, 15);
        SetupSkinButton(this, AddButton(a.up), {}, kUpHover, kUpResting, kWhite, kRestingText, kRestingText,
                        CButtonST::kTextCentre, 150, a.y + 20, 0, 0);
        SetupSkinButton(this, AddButton(a.down), {}, kDownHover, kDownResting, kWhite, kRestingText, kRestingText,
                        CButtonST::kTextCentre, 150, a.y + 40, 0, 0);
        // the arrows are pictures: a screen reader names them after their axis's label
        const QString axis = button(a.label)->text();
        button(a.up)->setAccessibleName(axis + QStringLiteral(": ") + SkinText(QStringLiteral("Str_Up")));
        button(a.down)->setAccessibleName(axis + QStringLiteral(": ") + SkinText(QStringLiteral("Str_Down")));
    }
    OnCommand(kXUp, [this] { Step(Axis::X, true); });
    OnCommand(kXDown, [this] { Step(Axis::X, false); });
    OnCommand(kYUp, [this] { Step(Axis::Y, true); });
    OnCommand(kYDown, [this] { Step(Axis::Y, false); });
    ShowValues();
}

void CBasicInfoDlg::ShowValues() {
    // Without a current profile the old texts stay, yet the panel is still shown.
    if (const ProfileHeader* header = CurrentProfileHeader()) {
        ShowRate(Axis::X, header->X_Rate);
        ShowRate(Axis::Y, header->Y_Rate);
    }
    show();
}

void CBasicInfoDlg::Step(Axis axis, bool up) {
    ProfileHeader* header = CurrentProfileHeader();
    if (!header) return;
    // Record() is not null here, since a header was found through it.
    const DeviceDescription& description = Selection::Current().Record()->Description();
    // A reference into the image, so the assignment below is the change to the profile; nothing in
    // this method sends it to the mouse.
    uint8_t& rate = axis == Axis::X ? header->X_Rate : header->Y_Rate;
    // The limits come from the model's description, so they can differ from one mouse to another.
    const RateRange range = RateRangeOf(description);
    rate = StepRate(rate, range.min, range.max, up);
    ShowRate(axis, rate);
}

void CBasicInfoDlg::ShowRate(Axis axis, int rate) {
    // The profile stores the rate in hundreds: a stored 8 is shown as 800.
    const QString value = QString::number(rate * 100);
    button(axis == Axis::X ? kXValue : kYValue)->setText(value);
    // the arrows' description is the value they change, read out after each step
    const std::array<int, 2> arrows =
        axis == Axis::X ? std::array<int, 2>{kXUp, kXDown} : std::array<int, 2>{kYUp, kYDown};
    for (int arrow : arrows) {
        button(arrow)->setAccessibleDescription(value);
        QAccessibleEvent changed(button(arrow), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void CBasicInfoDlg::keyPressEvent(QKeyEvent* event) {
    const bool up = event->key() == Qt::Key_Up;
    // Keys other than Up and Down keep the dialog's normal handling.
    if (!up && event->key() != Qt::Key_Down) return CSkinDialog::keyPressEvent(event);
    const QWidget* focused = focusWidget();
    // The focused button decides only the axis and the key decides the direction: Up raises X even
    // while its down arrow has the focus.
    if (focused == button(kXUp) || focused == button(kXDown))
        Step(Axis::X, up);
    else if (focused == button(kYUp) || focused == button(kYDown))
        Step(Axis::Y, up);
    else
        CSkinDialog::keyPressEvent(event);
}
