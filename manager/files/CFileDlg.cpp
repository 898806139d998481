/*
 * Builds the chooser's controls for the kind set in m_nKind, fills a list with bare file names
 * from the mouse's folder and runs modally. Picking a row copies its name into the name field, and
 * it is that field, not the list, that the ending buttons read. EndWithTypedName turns the typed
 * text into a file name with the kind's extension, leaves it in m_szResult and ends with OK, or
 * ends as Cancel when the text is not accepted. The caller has to set m_nKind before DoModal and
 * read the result members after it.
 */
#include "CFileDlg.h"

#include <algorithm>
#include <array>
#include <span>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CTransparentListBox.h"
#include "DeviceFolderListing.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "TypedFileName.h"
#include "WideText.h"

using namespace orvane;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kSelectedText = 0xFFFF00;
constexpr QRect kListArea{75, 66, 157, 194};
constexpr QSize kCommandSize{50, 20};

struct KindSetup {
    const char* titleKey;
    const char* mainKey;
    FolderListing listing;
    const char16_t* leftOut;  // besides the reserved configuration names
    const char16_t* extension;
};

// Indexed by the Kind values of the header, so the rows have to stay in that order: kLoadFirmware
// is 2 and finds the .fwm row.
constexpr std::array<KindSetup, 5> kKinds = {{
    {"Str_SaveConfig", "Str_Save", FolderListing::Profiles, nullptr, u".xml"},
    {"Str_LoadConfig", "Str_Load", FolderListing::Profiles, nullptr, u".xml"},
    {"Str_LoadFirmware", "Str_Load", FolderListing::Firmware, nullptr, u".fwm"},
    {"Str_UpdatePersonalLogo", "Str_Load", FolderListing::Bitmaps, u"__default.bmp", u".bmp"},
    {"Str_EditLogo", "Str_Edit", FolderListing::Bitmaps, u"__default.bmp", u".bmp"},
}};

// A kind outside the table is pulled to its nearest end: -1 gets the first row and 9 the last, so
// the index stays inside the array.
const KindSetup& SetupOf(int kind) { return kKinds[size_t(std::clamp(kind, 0, int(kKinds.size()) - 1))]; }

}  // namespace

CFileDlg::CFileDlg(QWidget* owner) : CSkinDialog(owner, SkinKind::Popup) {}

int CFileDlg::DoModal() {
    Build();
    return exec();
}

void CFileDlg::Build() {
    const KindSetup& kind = SetupOf(m_nKind);
    // The background comes first because the title is centred over its width.
    LoadBackground(QStringLiteral("/central/load_bg.png"));
    const int w = BackgroundSize().width();
    SetupSkinButton(this, AddButton(kTitle), QString::fromLatin1(kind.titleKey), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 0, 10, w, 15);

    const bool logos = m_nKind == kEditLogos;
    struct Command {
        int id;
        const char* key;
        QPoint at;
    };
    const std::array<Command, 2> plain = {
        {{kMain, kind.mainKey, {68, 327}}, {kCancel, "Str_Cancel", {155, 327}}}};
    const std::array<Command, 4> logo = {{{kMain, kind.mainKey, {68, 324}},
                                          {kNew, "Str_New", {155, 324}},
                                          {kDelete, "Str_Delete", {68, 344}},
                                          {kCancel, "Str_Cancel", {155, 344}}}};
    // The two arrays differ in length, so they are viewed as spans to share one loop.
    for (const Command& c : logos ? std::span<const Command>(logo) : std::span<const Command>(plain))
        SetupSkinButton(this, AddButton(c.id), QString::fromLatin1(c.key), {}, {}, kWhite, kRestingText,
                        kRestingText, CButtonST::kTextCentre, c.at.x(), c.at.y(), kCommandSize.width(),
                        kCommandSize.height());
    // The plain kinds get New and Delete too, only hidden, so the OnCommand calls below name
    // buttons added in each kind.
    AddButton(kNew)->setVisible(logos);
    AddButton(kDelete)->setVisible(logos);

    SetupSkinButton(this, AddButton(kUp), {}, QStringLiteral("/central/load_02_07.png"),
                    QStringLiteral("/central/load_01_07.png"), kWhite, kRestingText, kRestingText,
                    CButtonST::kTextCentre, 74, 43, 0, 0);
    SetupSkinButton(this, AddButton(kDown), {}, QStringLiteral("/central/load_02_10.png"),
                    QStringLiteral("/central/load_01_10.png"), kWhite, kRestingText, kRestingText,
                    CButtonST::kTextCentre, 74, 264, 0, 0);
    SetupSkinButton(this, AddButton(kNameLabel), QStringLiteral("Str_Name"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextRight, 0, 298, 110, 20);
    CEditTrans* name = AddEdit(kName, QRect(112, 298, 120, 23));
    name->setFont(SkinFontOf());
    name->SetBackColor(kBlack);
    name->SetTextColor(kRestingText);
    name->clear();
    PlaceAboveOwner();

    CTransparentListBox* names = AddList(kList, kListArea);
    names->SetColor(kWhite, kSelectedText, kBlack);
    names->SetMode(1);
    connect(names, &CTransparentListBox::selectionChanged, this, [this] { OnSelChange(); });
    FillList();

    OnCommand(kMain, [this] { OnMain(); });
    OnCommand(kCancel, [this] {
        // Set before reject, since the caller reads m_nAction once the dialog has ended.
        m_nAction = kActionCancel;
        reject();
    });
    OnCommand(kNew, [this] { OnLogoCommand(kActionNew); });
    OnCommand(kDelete, [this] { OnLogoCommand(kActionDelete); });
    OnCommand(kUp, [this] { Scroll(-1); });
    OnCommand(kDown, [this] { Scroll(1); });
    button(kUp)->setAccessibleName(SkinText(QStringLiteral("Str_Up")));
    button(kDown)->setAccessibleName(SkinText(QStringLiteral("Str_Down")));
    // typing goes to the name, and Enter then chooses it
    name->setFocus();
}

// With no mouse selected, or when the folder can't be listed, the list stays empty and a name can
// still be typed.
void CFileDlg::FillList() {
    const KindSetup& kind = SetupOf(m_nKind);
    CTransparentListBox* names = list(kList);
    names->ResetContent();
    const DeviceRecord* record = Selection::Current().Record();
    if (!record) return;
    const auto listed = kind.listing == FolderListing::Profiles
                            ? ListUserProfiles(*record, kChooserSlots)
                            : ListDeviceFolder(*record, kind.listing, kChooserSlots);
    if (!listed) return;
    for (const std::u16string& file : *listed) {
        // Compared with the full file name, before the extension is cut off, and by exact case.
        if (kind.leftOut && file == kind.leftOut) continue;
        // the list shows bare names: everything from the first dot on is left out
        const QString shown = QString::fromStdU16String(file.substr(0, file.find(u'.')));
        // The first name added sets the row height for the whole list.
        if (names->GetCount() == 0) names->SetItemHeight(names->MeasureItemHeight(shown));
        names->SetItemData(names->AddString(shown), 0);
    }
}

// Reached from the main button and from Enter alike.
void CFileDlg::OnMain() {
    m_nAction = kActionMain;
    EndWithTypedName(SetupOf(m_nKind).extension);
}

// Outside the logo editor this ends as a Cancel, though m_nAction still names the button.
void CFileDlg::OnLogoCommand(int action) {
    m_nAction = action;
    if (m_nKind != kEditLogos) return reject();
    EndWithTypedName(SetupOf(m_nKind).extension);
}

// On refusal m_szResult is left as it was and m_nAction keeps the button's value, so a caller has
// to check what DoModal returned before using either. m_strName holds the text as typed, without
// the extension.
void CFileDlg::EndWithTypedName(const char16_t* extension) {
    m_strName = edit(kName)->text();
    const auto fileName = TypedFileName(m_strName.toStdU16String(), extension, kResultChars);
    if (!fileName) return reject();
    CopyToField(*fileName, m_szResult, kResultChars);
    accept();
}

void CFileDlg::Scroll(int rows) {
    CTransparentListBox* names = list(kList);
    // The inner max keeps the upper bound from falling below 0 on an empty list, which std::clamp
    // does not allow. With 10 names the top row stops at 9, so the last name can be scrolled up to
    // the top.
    const int top = std::clamp(names->GetTopIndex() + rows, 0, std::max(0, names->GetCount() - 1));
    // Painting is held back while the top row changes, then done once and at once by repaint.
    names->setUpdatesEnabled(false);
    names->SetTopIndex(top);
    names->setUpdatesEnabled(true);
    names->repaint();
}

void CFileDlg::OnSelChange() {
    const CTransparentListBox* names = list(kList);
    const int row = names->GetCurSel();
    if (row < 0) return;
    // Cut to 127 characters, which leaves room for the terminating zero in the 128 of m_szResult.
    edit(kName)->setText(names->GetText(row).left(kResultChars - 1));
    m_strName = edit(kName)->text();
}

// Goes through the Cancel button so that its handler also sets m_nAction, which a bare reject
// would leave unchanged.
void CFileDlg::OnEscape() { button(kCancel)->click(); }
