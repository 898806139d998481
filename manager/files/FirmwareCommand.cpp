#include "FirmwareCommand.h"

#include <optional>

#include "CFileDlg.h"
#include "CMessageDlg.h"
#include "CUpgradeDialog.h"
#include "DeviceCommands.h"
#include "DeviceFolderFile.h"
#include "DeviceRecord.h"
#include "MouseProtocol.h"
#include "MouseWork.h"
#include "PreciseSleeper.h"
#include "Selection.h"
#include "StartupContext.h"

namespace orvane {

namespace {

enum class MouseMode { Normal, Loader };

// How the mouse answers: under its own identifiers, or only under its loader's
// (after an interrupted download, for one); none when it answers under neither.
std::optional<MouseMode> FindMouse(const HidEntryPoints& hid, const DeviceRecord& record) {
    if (!record.DeviceID.Present() || !hid.IsDeviceExist) return std::nullopt;
    if (DeviceCommands(hid).Attached(record)) return MouseMode::Normal;
    Report scratch{};
    if (hid.IsDeviceExist(record.LoaderVendorID, record.LoaderProductID, scratch.data()) != 0)
        return MouseMode::Loader;
    return std::nullopt;
}

const char* FailureKey(int error) {
    switch (error) {
        case CUpgradeDialog::kOpenError:
            return "Str_OpenError";
        case CUpgradeDialog::kFormatError:
            return "Str_FormatError";
        case CUpgradeDialog::kEraseError:
            return "Str_EraseHardwareErr";
        case CUpgradeDialog::kWriteError:
            return "Str_WriteHardwareErr";
        default:
            return "Str_DownloadFail";
    }
}

void Tell(QWidget* owner, const char* key, const std::string& detail = {}) {
    CMessageDlg::Show(owner, 0, QString::fromLatin1(key), QString::fromStdString(detail));
}

}  // namespace

void UpdateFirmware(QWidget* owner) {
    static PreciseSleeper sleeper;
    UpdateFirmware(owner, sleeper);
}

void UpdateFirmware(QWidget* owner, Sleeper& sleeper) {
    Selection& selection = Selection::Current();
    DeviceRecord* record = selection.Record();
    const std::optional<MouseMode> mode =
        record ? FindMouse(StartupContext::Current().Hid, *record) : std::nullopt;
    if (!mode) return Tell(owner, "Str_NotFindHardware");

    CFileDlg chooser(owner);
    chooser.m_nKind = CFileDlg::kLoadFirmware;
    if (chooser.DoModal() != QDialog::Accepted) return;
    const std::optional<QString> path =
        DeviceFolderFile(ChosenName(chooser.m_szResult, CFileDlg::kResultChars));
    // a name that leads out of the device folder names no file the command opens
    if (!path) return Tell(owner, "Str_OpenError");

    CUpgradeDialog upgrade(owner, sleeper);
    upgrade.m_szFirmwarePath = *path;
    upgrade.m_bLoaderMode = *mode == MouseMode::Loader;
    int result;
    {
        // held across the loader's restarts: the lock is named after the model, not the bus identifiers
        std::string whyNot;
        const auto lock =
            MouseWork::Lock(StartupContext::Current().Hid, record->Model(), "firmware download", whyNot);
        if (!lock) return Tell(owner, "Str_WriteHardwareErr", whyNot);
        result = upgrade.DoModal();
    }
    if (result != QDialog::Accepted) return Tell(owner, FailureKey(upgrade.m_nError));

    Tell(owner, "Str_DownloadFinshed");
    // the new firmware holds its own configuration: editing starts over from the factory's
    if (const ProfileLoad load = record->LoadProfile(kDefaultFile); !load)
        Tell(owner, "Str_ProfileFileDamaged", load.Problem());
    selection.Panels.RefreshButtonList();
}

}  // namespace orvane
