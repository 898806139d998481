/*
 * Lays out the resolution panel and steps the two rates kept in the current profile's header.
 * Every display or step looks the header up afresh through the shared Selection, so the panel
 * follows a change of profile without holding state of its own. Rates are stored in hundreds of
 * DPI: a stored 8 is shown as 800.
 */
#include "CBasicInfoDlg.h"

#include "CButtonST.h"
#include "DpiStep.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"

using namespace orvane;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
const QString kUpHover = QStringLiteral("/central/load_02_07.png");
const QString kUpResting = QStringLiteral("/central/load_01_07.png");
const QString kDownHover = QStringLiteral("/central/load_02_10.png");
const QString kDownResting = QStringLiteral("/central/load_01_10.png");

// Null without a record or with a profile index outside the record's range, so callers must test
// the result. Otherwise it leads into the record's image and must not be kept beyond it.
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
    // Offsets within an axis are relative to y: the value sits 30 below, the arrows 20 and 40
    // below. For the Y axis at 110 that gives 140, 130 and 150.
    const struct {
        Control label, value, up, down;
        const char* key;
        int y;
    } axes[] = {{kXLabel, kXValue, kXUp, kXDown, "Str_XDPI", 30}, {kYLabel, kYValue, kYUp, kYDown, "Str_YDPI", 110}};
    for (const auto& a : axes) {
        SetupSkinButton(this, AddButton(a.label), QString::fromLatin1(a.key), {}, {}, kRestingText, kRestingText,
                        kRestingText, CButtonST::kTextLeft, 50, a.y, w, 15);
        // A placeholder: ShowValues replaces it at the end of the constructor if there is a valid
        // profile.
        SetupSkinButtonWithText(this, AddButton(a.value), QStringLiteral("100"), {}, {}, kWhite, kWhite, kWhite,
                                CButtonST::kTextLeft, 90, a.y + 30, 50, 15);
        SetupSkinButton(this, AddButton(a.up), {}, kUpHover, kUpResting, kWhite, kRestingText, kRestingText,
                        CButtonST::kTextCentre, 150, a.y + 20, 0, 0);
        SetupSkinButton(this, AddButton(a.down), {}, kDownHover, kDownResting, kWhite, kRestingText, kRestingText,
                        CButtonST::kTextCentre, 150, a.y + 40, 0, 0);
    }
    OnCommand(kXUp, [this] { Step(Axis::X, true); });
    OnCommand(kXDown, [this] { Step(Axis::X, false); });
    OnCommand(kYUp, [this] { Step(Axis::Y, true); });
    OnCommand(kYDown, [this] { Step(Axis::Y, false); });
    ShowValues();
}

// Without a valid profile the numbers keep their former text, but the panel is shown all the same.
void CBasicInfoDlg::ShowValues() {
    if (const ProfileHeader* header = CurrentProfileHeader()) {
        button(kXValue)->setText(QString::number(header->X_Rate * 100));
        button(kYValue)->setText(QString::number(header->Y_Rate * 100));
    }
    show();
}

void CBasicInfoDlg::Step(Axis axis, bool up) {
    ProfileHeader* header = CurrentProfileHeader();
    if (!header) return;
    const DeviceDescription& description = Selection::Current().Record()->Description();
    // A reference into the image, so assigning to it below is already the stored change.
    uint8_t& rate = axis == Axis::X ? header->X_Rate : header->Y_Rate;
    const RateRange range = RateRangeOf(description);
    rate = StepRate(rate, range.min, range.max, up);
    button(axis == Axis::X ? kXValue : kYValue)->setText(QString::number(rate * 100));
}
