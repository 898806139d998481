/*
 * Lets the user pick the program's language from a scrolling list and stores the choice in
 * Setup.ini. The constructor makes one checkable button per language, checks the configured one
 * and lays out the visible rows. Scrolling changes only m_nTopIndex and lays out again; the
 * buttons themselves hold the choice, even while hidden. OK looks for the checked button and
 * writes its language value, while Cancel closes without writing.
 */
#include "CLanguageDlg.h"

#include <QFile>
#include <QWheelEvent>
#include <array>
#include <filesystem>

#include "CButtonST.h"
#include "CMessageDlg.h"
#include "IniFileWriter.h"
#include "LanguageSetting.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinContext.h"
#include "SkinText.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kListLeft = 7;
constexpr int kListTop = 50;
constexpr int kRowPitch = 22;
// the configured language shows as the fifth row when the list allows
constexpr int kRowsAboveConfigured = 4;

// These strings are the values stored in Setup.ini and also the stems of the picture names, so
// changing one affects both. The position is the language's index and must agree with
// kLanguageNames.
constexpr std::array<const char*, CLanguageDlg::kLanguageCount> kLanguages = {
    "Arabic",     "Brazil",   "China",   "Czech",   "Holland", "English", "Estonian", "French",     "German",
    "Greek",      "Hungary",  "Italian", "Japan",   "Kazakh",  "Korean",  "Latvian",  "Lithuanian", "Polish",
    "Portuguese", "Romanian", "Russian", "Serbian", "Spanish", "Taiwan",  "Turkish",  "Ukrainian"};

// Each language as it names itself, in the order above.
constexpr std::array<const char*, CLanguageDlg::kLanguageCount> kLanguageNames = {
    "العربية",    "Português (Brasil)",
    "简体中文",   "Čeština",
    "Nederlands", "English",
    "Eesti",      "Français",
    "Deutsch",    "Ελληνικά",
    "Magyar",     "Italiano",
    "日本語",     "Қазақ тілі",
    "한국어",     "Latviešu",
    "Lietuvių",   "Polski",
    "Português",  "Română",
    "Русский",    "Српски",
    "Español",    "繁體中文",
    "Türkçe",     "Українська"};

std::filesystem::path SettingsPath() {
    // The path is built on each call, so it follows the data folder of the current skin context.
    return QFile::encodeName(SkinContext::Current().dataFolder + QStringLiteral("/Setup.ini"))
        .toStdString();
}

}  // namespace

const char* CLanguageDlg::LanguageValue(int index) {
    // An index out of range gives an empty string rather than a null pointer, so the result can be
    // used as text without a check.
    return index >= 0 && index < kLanguageCount ? kLanguages[size_t(index)] : "";
}

CLanguageDlg::CLanguageDlg(QWidget* owner) : CSkinDialog(owner, SkinKind::Popup) {
    LoadBackground(QStringLiteral("/central/List.png"));
    // The title spans the whole background, so the background has to be loaded before its width is
    // read.
    const int w = BackgroundSize().width();
    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_LanguageTitle"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 0, 10, w, 15);
    SetupSkinButton(this, AddButton(kOk), QStringLiteral("Str_OK"), {}, {}, kWhite, kRestingText,
                    kRestingText, CButtonST::kTextCentre, 50, 285, 50, 20);
    SetupSkinButton(this, AddButton(kCancel), QStringLiteral("Str_Cancel"), {}, {}, kWhite, kRestingText,
                    kRestingText, CButtonST::kTextCentre, 140, 285, 50, 20);
    SetupSkinButton(this, AddButton(kUp), {}, QStringLiteral("/central/load_02_07.png"),
                    QStringLiteral("/central/load_01_07.png"), kWhite, kRestingText, kRestingText,
                    CButtonST::kTextCentre, 60, 25, 0, 0);
    SetupSkinButton(this, AddButton(kDown), {}, QStringLiteral("/central/load_02_10.png"),
                    QStringLiteral("/central/load_01_10.png"), kWhite, kRestingText, kRestingText,
                    CButtonST::kTextCentre, 60, 245, 0, 0);
    PlaceAboveOwner();

    for (int i = 0; i < kLanguageCount; ++i) {
        const QString picture = QStringLiteral("/Lang/") + QString::fromLatin1(kLanguages[size_t(i)]);
        // All buttons are created once and stay for the dialog's lifetime; the positions given
        // here are replaced by LayOutList for the rows in view.
        SetupSkinButton(this, AddButton(LanguageButtonId(i), true), {}, picture + QStringLiteral("_01.png"),
                        picture + QStringLiteral("_02.png"), kWhite, kRestingText, kRestingText,
                        CButtonST::kTextCentre, kListLeft, kListTop + kRowPitch * i, 0, 0);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        OnCommand(LanguageButtonId(i), [this, i] { OnLanguage(i); });
        // the picture spells the language in its own script; so does its name
        CButtonST* choice = button(LanguageButtonId(i));
        // The buttons are check boxes by construction, but only one can be chosen, so they are
        // announced as radio buttons.
        choice->SetAccessibleRole(QAccessible::RadioButton);
        choice->setAccessibleName(QString::fromUtf8(kLanguageNames[size_t(i)]));
    }
    // This needs the language buttons to exist, and it sets the top row that LayOutList then uses.
    CheckConfiguredLanguage();
    LayOutList();

    OnCommand(kUp, [this] { Scroll(-1); });
    OnCommand(kDown, [this] { Scroll(1); });
    // The arrows have pictures but no caption, so a screen reader needs a name from here.
    button(kUp)->setAccessibleName(SkinText(QStringLiteral("Str_Up")));
    button(kDown)->setAccessibleName(SkinText(QStringLiteral("Str_Down")));
    OnCommand(kOk, [this] { OnOk(); });
    OnCommand(kCancel, [this] { reject(); });
}

void CLanguageDlg::CheckConfiguredLanguage() {
    const std::string configured = orvane::ReadLanguage(SettingsPath());
    for (int i = 0; i < kLanguageCount; ++i) {
        // The comparison is exact, including case; a value that matches no entry leaves every
        // button unchecked.
        if (configured != kLanguages[size_t(i)]) continue;
        button(LanguageButtonId(i))->SetCheck(true);
        // German has index 8, which gives top row 4 and puts it fifth in view, at y 50 + 22 * 4 =
        // 138. Arabic gives -4, which the clamp below raises to 0.
        m_nTopIndex = i - kRowsAboveConfigured;
        break;
    }
    m_nTopIndex = std::clamp(m_nTopIndex, 0, kLastTopIndex);
}

void CLanguageDlg::LayOutList() {
    // Hiding everything first removes the rows that have just scrolled out; hidden buttons keep
    // their check state.
    for (int i = 0; i < kLanguageCount; ++i) button(LanguageButtonId(i))->hide();
    for (int k = 0; k < kVisibleRows; ++k) {
        // This relies on m_nTopIndex staying between 0 and kLastTopIndex, which the clamp at the
        // start and the test in Scroll ensure.
        CButtonST* row = button(LanguageButtonId(m_nTopIndex + k));
        row->move(kListLeft, kListTop + kRowPitch * k);
        row->show();
    }
}

void CLanguageDlg::Scroll(int rows) {
    const int top = m_nTopIndex + rows;
    // A step past either end is dropped, so the list stops there without being laid out again.
    if (top < 0 || top > kLastTopIndex) return;
    m_nTopIndex = top;
    LayOutList();
}

void CLanguageDlg::wheelEvent(QWheelEvent* event) {
    // Only the sign of the turn counts: one wheel event moves the list by one row, however large
    // its delta.
    Scroll(event->angleDelta().y() >= 0 ? -1 : 1);
    CSkinDialog::wheelEvent(event);
}

void CLanguageDlg::OnLanguage(int index) {
    // The click has already toggled the button by now, so clicking the chosen language unchecks
    // it. Clearing all and checking this one restores it, and keeps exactly one language checked.
    for (int i = 0; i < kLanguageCount; ++i) button(LanguageButtonId(i))->SetCheck(false);
    button(LanguageButtonId(index))->SetCheck(true);
}

void CLanguageDlg::OnOk() {
    for (int i = 0; i < kLanguageCount; ++i) {
        if (!button(LanguageButtonId(i))->GetCheck()) continue;
        // a failed write leaves the configured language as it was, and says why
        const std::filesystem::path settings = SettingsPath();
        // The writer returns an empty string on success and otherwise the reason, which goes into
        // the message's detail text.
        const std::string failure =
            orvane::IniFileWriter(settings).write("SystemInfo.Desc", "Language", kLanguages[size_t(i)]);
        if (!failure.empty())
            CMessageDlg::Show(this, 0, QStringLiteral("Str_LanguageNotSaved"),
                              QString::fromStdString("cannot write " + settings.string() + ": " + failure));
        // OnLanguage keeps a single button checked, so the search ends at the first one found.
        break;
    }
    // Reached also when no language is checked; nothing has been written then.
    accept();
}
