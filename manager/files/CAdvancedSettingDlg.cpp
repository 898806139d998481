/*
 * Lays out the commands of the settings popup and runs them. The constructor asks the selected
 * device's description which commands to show and places the others accordingly. Load, save and
 * reset look the record up again when they run and change nothing without one. Load and reset meet
 * in LoadConfiguration, which reports a refused file and refreshes the main window's button list;
 * save passes its name checks before the record writes.
 */
#include "CAdvancedSettingDlg.h"

#include <QFile>
#include <filesystem>
#include <optional>
#include <string>

#include "CApplicationRulesDlg.h"
#include "CButtonST.h"
#include "CFileDlg.h"
#include "CLanguageDlg.h"
#include "CMessageDlg.h"
#include "DeviceFolderListing.h"
#include "DeviceRecord.h"
#include "FirmwareCommand.h"
#include "LogoCommands.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinContext.h"
#include "WideText.h"

using namespace orvane;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kRowHeight = 15;
const QString kClosePicture = QStringLiteral("/central/btn_02_17.png");

// The file name chosen in a chooser of `kind`; nothing when it was cancelled.
std::optional<std::u16string> ChooseFile(QWidget* owner, int kind) {
    CFileDlg chooser(owner);
    chooser.m_nKind = kind;
    if (chooser.DoModal() != QDialog::Accepted) return std::nullopt;
    // The chooser's result is a fixed field, so its size goes along as the limit for reading it.
    return WideFromField(chooser.m_szResult, CFileDlg::kResultChars);
}

// encodeName yields the bytes Qt itself uses for file names, so the standard library path names
// the same folder even with characters outside ASCII.
std::filesystem::path DeviceFolder() {
    return QFile::encodeName(SkinContext::Current().DeviceFolder()).toStdString();
}

}  // namespace

CAdvancedSettingDlg::CAdvancedSettingDlg(QWidget* owner) : CSkinDialog(owner, SkinKind::Popup) {
    LoadBackground(QStringLiteral("/central/setting_bg.png"));
    const int w = BackgroundSize().width();
    const DeviceRecord* record = Selection::Current().Record();
    // Without a record both flags are false, and the firmware and logo commands stay hidden.
    const bool firmware = record && record->Description().UpdateFW != 0;
    const bool logos = record && record->Description().DownloadBMP != 0;

    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_AdvancedConfig"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 0, 24, w, kRowHeight);
    struct Command {
        Control id;
        const char* key;
        int x, y;
        bool shown;
    };
    const int left = 40;
    const int right = w / 2 + 20;
    // Language closes the gap when firmware is hidden: it stands at y 150 below the firmware
    // command, or at 125 in its place. A change to the row distance of 25 has to keep both values
    // in step.
    const Command commands[] = {
        {kLoad, "Str_LoadConfig", left, 50, true},
        {kSave, "Str_SaveConfig", left, 75, true},
        {kReset, "Str_ResetDefault", left, 100, true},
        {kUpdateFirmware, "Str_UpdateFirmware", left, 125, firmware},
        {kLanguage, "Str_LanguageTitle", left, firmware ? 150 : 125, true},
        {kEditLogo, "Str_EditLogo", right, 50, logos},
        {kPersonalLogo, "Str_PersonalLogo", right, 75, logos},
    };
    for (const Command& c : commands) {
        CButtonST* command = AddButton(c.id);
        SetupSkinButton(this, command, QString::fromLatin1(c.key), {}, {}, kWhite, kRestingText, kRestingText,
                        CButtonST::kTextLeft, c.x, c.y, w / 2 - 20, kRowHeight);
        // A command the model lacks is still created and only hidden, so the connections below
        // need no special case.
        command->setVisible(c.shown);
    }
    // the rules live in their own file, beside the configurations: a button of the
    // right column, under the logo commands when the model offers them
    SetupSkinButton(this, AddButton(kApplicationRules), QStringLiteral("Str_ApplicationProfiles"),
                    QStringLiteral("/central/setting_01_25.png"),
                    QStringLiteral("/central/setting_02_25.png"), kWhite, kRestingText, kRestingText,
                    CButtonST::kTextCentre, right, logos ? 100 : 50, 0, 0);
    SetupSkinButton(this, AddButton(kClose), QStringLiteral("Str_OK"), kClosePicture, kClosePicture, kWhite,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 172, 176, 0, 0);
    PlaceCentredUpperThird();

    OnCommand(kLoad, [this] { OnLoadConfig(); });
    OnCommand(kSave, [this] { OnSaveConfig(); });
    OnCommand(kReset, [this] { OnResetDefault(); });
    OnCommand(kUpdateFirmware, [this] { UpdateFirmware(this); });
    OnCommand(kLanguage, [this] { OnLanguage(); });
    OnCommand(kPersonalLogo, [this] { DownloadPersonalLogo(this); });
    OnCommand(kEditLogo, [this] { EditLogos(this); });
    OnCommand(kApplicationRules, [this] {
        CApplicationRulesDlg rules(this);
        rules.DoModal();
    });
    OnCommand(kClose, [this] { reject(); });
}

void CAdvancedSettingDlg::OnLoadConfig() {
    const auto fileName = ChooseFile(this, CFileDlg::kLoadConfig);
    // Looked up after the chooser has closed, so that no record pointer is held while the modal
    // dialog runs its own event loop.
    DeviceRecord* record = Selection::Current().Record();
    if (!fileName || !record || !record->Store) return;
    // A reserved name skips the existence check and leaves any failure to LoadProfile, which is
    // reported. Another name without a user profile ends here without a message.
    if (!IsReservedProfileName(*fileName) && !UserProfileExists(*record, DeviceFolder(), *fileName)) return;
    LoadConfiguration(*record, *fileName);
}

void CAdvancedSettingDlg::OnSaveConfig() {
    const auto fileName = ChooseFile(this, CFileDlg::kSaveConfig);
    DeviceRecord* record = Selection::Current().Record();
    if (!fileName || !record || !record->Store) return;
    const bool reserved = IsReservedProfileName(*fileName);
    // A reserved name is asked about like an existing file; an answer other than 1 ends the save
    // here, and 1 leads a reserved name on to the refusal below.
    if (reserved || UserProfileExists(*record, DeviceFolder(), *fileName)) {
        if (CMessageDlg::Show(this, CMessageDlg::kQuestion, QStringLiteral("Str_ExitAlready")) != 1) return;
    }
    // the working file, the factory configuration and the model's description
    // are the program's: a user's save never replaces them
    if (reserved) {
        CMessageDlg::Show(this, 0, QStringLiteral("Str_ReservedName"));
        return;
    }
    record->SaveProfile(*fileName);
}

void CAdvancedSettingDlg::OnResetDefault() {
    // Takes the same way as a chosen file, so a factory configuration that cannot be loaded is
    // reported too.
    if (DeviceRecord* record = Selection::Current().Record()) LoadConfiguration(*record, kDefaultFile);
}

void CAdvancedSettingDlg::LoadConfiguration(DeviceRecord& record, std::u16string_view fileName) {
    // a damaged file is refused whole: the settings being edited stay as they are
    if (const ProfileLoad load = record.LoadProfile(fileName); !load)
        CMessageDlg::Show(this, 0, QStringLiteral("Str_ProfileFileDamaged"),
                          QString::fromStdString(load.Problem()));
    // Runs after a refused load as well; the list is then rebuilt from the settings still in the
    // image.
    Selection::Current().Panels.RefreshButtonList();
}

void CAdvancedSettingDlg::OnLanguage() {
    CLanguageDlg languages(this);
    languages.DoModal();
}
