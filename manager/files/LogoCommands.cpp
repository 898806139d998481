/*
 * Carries out two commands on the logo pictures of the device folder: writing one into the mouse,
 * and editing, creating or deleting one. In both, a file chooser supplies a name and
 * DeviceFolderFile turns it into an optional path, whose empty state the later steps must handle.
 * The write goes from the attached check through the choice of profile and picture to the
 * conversion into a page, and takes the mouse's lock only then. The edit command branches on the
 * chooser's action and hands a picture to be drawn to an outside editor.
 */
#include "LogoCommands.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <system_error>

#include "BusyCursor.h"
#include "MouseWork.h"
#include "CChooseProfileIndexDlg.h"
#include "CFileDlg.h"
#include "CMessageDlg.h"
#include "DeviceCommands.h"
#include "DeviceFolderFile.h"
#include "DeviceRecord.h"
#include "LogoBitmap.h"
#include "PageTransfer.h"
#include "PersonalLogo.h"
#include "PreciseSleeper.h"
#include "Selection.h"
#include "SkinContext.h"
#include "StartupContext.h"

namespace orvane {

namespace {

const QString kLogoTemplate = QStringLiteral("__default.bmp");

int Tell(QWidget* owner, int mode, const char* key, const std::string& detail = {}) {
    return CMessageDlg::Show(owner, mode, QString::fromLatin1(key), QString::fromStdString(detail));
}

// Goes through Qt's own file name encoding, so that std::filesystem reaches the same file as the
// QFileInfo checks on the same QString.
std::filesystem::path OnDisk(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The picture editor is started with the picture as its one argument, without a
// shell, and left running on its own.
void OpenInEditor(QWidget* owner, const QString& picture) {
    // the reminder of the format a logo must keep when the editor saves it
    Tell(owner, 0, "Str_LogoFileErr");
    const QString editor = qEnvironmentVariable("ORVANE_PAINT");
    // A variable that is set but empty counts as unset and also leads to the desktop's handler.
    if (editor.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(picture));
    else
        QProcess::startDetached(editor, {picture});
}

void EditPicture(QWidget* owner, const std::optional<QString>& picture) {
    // isFile follows links, so a link to a picture is accepted, while a folder or a missing file
    // is reported and no editor starts.
    if (!picture || !QFileInfo(*picture).isFile()) {
        Tell(owner, 0, "Str_FileNotFound");
        return;
    }
    OpenInEditor(owner, *picture);
}

void NewPicture(QWidget* owner, const std::optional<QString>& picture) {
    if (!picture) return;
    // The question comes up only when the name is already taken; an answer other than 1 leaves the
    // existing picture untouched.
    if (QFileInfo::exists(*picture) && Tell(owner, CMessageDlg::kQuestion, "Str_ExitAlready") != 1) return;
    // the copy's result is not examined: the editor opens whatever the file holds
    std::error_code error;
    // The overload with an error code keeps a failed copy, such as one from a missing template,
    // from throwing through the dialog.
    std::filesystem::copy_file(
        OnDisk(SkinContext::Current().DeviceFolder() + QLatin1Char('/') + kLogoTemplate), OnDisk(*picture),
        std::filesystem::copy_options::overwrite_existing, error);
    OpenInEditor(owner, *picture);
}

// Removes the picture's own entry in the device folder; a folder is never removed.
void DeletePicture(const std::optional<QString>& picture) {
    if (!picture) return;
    std::error_code error;
    // symlink_status looks at the entry itself and not at what it points to: a link whose target
    // is gone still counts as existing, and a link to a folder is removed as a link, with the
    // folder left in place.
    const std::filesystem::file_status status = std::filesystem::symlink_status(OnDisk(*picture), error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return;
    std::filesystem::remove(OnDisk(*picture), error);
}

}  // namespace

void DownloadPersonalLogo(QWidget* owner) {
    // Made at the first call and shared by the later ones.
    static PreciseSleeper sleeper;
    DownloadPersonalLogo(owner, sleeper);
}

void DownloadPersonalLogo(QWidget* owner, Sleeper& sleeper) {
    const StartupContext& context = StartupContext::Current();
    Selection& selection = Selection::Current();
    DeviceRecord* record = selection.Record();
    const DeviceCommands commands(context.Hid);
    bool attached;
    {
        // The block ends before a message box can open, so the busy cursor covers the device check
        // alone.
        BusyCursor busy;
        // A missing record counts as not attached. Past the check below, record is therefore not
        // null and may be dereferenced.
        attached = record && commands.Attached(*record);
    }
    if (!attached) {
        Tell(owner, 0, "Str_NotFindHardware");
        return;
    }

    CChooseProfileIndexDlg profiles(owner, record->ProfileNum());
    // A choice of 0 ends the command just as cancelling does.
    if (profiles.DoModal() != QDialog::Accepted || profiles.m_nChoice == 0) return;
    CFileDlg chooser(owner);
    chooser.m_nKind = CFileDlg::kChooseLogo;
    if (chooser.DoModal() != QDialog::Accepted) return;

    const std::optional<QString> picture =
        DeviceFolderFile(ChosenName(chooser.m_szResult, CFileDlg::kResultChars));
    LogoPage page{};
    // The picture is converted before the lock is taken, so a name outside the folder or an
    // unusable picture ends here without a write to the mouse.
    if (!picture || !ConvertLogoBitmap(OnDisk(*picture), page.data())) {
        Tell(owner, 0, "Str_LogoFileErr");
        return;
    }
    // Stays false when the lock is refused, so that case also ends in the write error, with whyNot
    // as its detail.
    bool written = false;
    std::string whyNot;
    if (const auto lock = MouseWork::Lock(context.Hid, record->Model(), "logo download", whyNot)) {
        PageTransfer transfer(context.Hid, sleeper, context.Dumps());
        MouseWork::Run([&] {
            written = DownloadPersonalLogo(transfer, commands, *record, page, profiles.m_nChoice,
                                           selection.CurrentProfile);
        });
    }
    // a logo that did not reach the mouse is reported as such, not as finished
    Tell(owner, 0, written ? "Str_DownloadFinshed" : "Str_WriteHardwareErr", whyNot);
}

void EditLogos(QWidget* owner) {
    CFileDlg chooser(owner);
    chooser.m_nKind = CFileDlg::kEditLogos;
    if (chooser.DoModal() != QDialog::Accepted) return;
    const std::optional<QString> picture =
        DeviceFolderFile(ChosenName(chooser.m_szResult, CFileDlg::kResultChars));
    // The path may still be empty here: editing then reports a missing file, while creating and
    // deleting do nothing.
    switch (chooser.m_nAction) {
        case CFileDlg::kActionMain:
            EditPicture(owner, picture);
            break;
        case CFileDlg::kActionNew:
            NewPicture(owner, picture);
            break;
        case CFileDlg::kActionDelete:
            DeletePicture(picture);
            break;
        default:
            break;
    }
}

}  // namespace orvane
