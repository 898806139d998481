#include "CUpgradeDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <string_view>

#include "CBitmapSlider.h"
#include "CButtonST.h"
#include "DeviceRecord.h"
#include "FirmwareDownload.h"
#include "FirmwareFile.h"
#include "PngImage.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "StartupContext.h"
#include "UserMessageEvent.h"

using namespace orvane;

namespace {

constexpr int kBarMargin = 8;
constexpr QPoint kBarPosition{33, 40};
// the worker's percents reach 99 or 100 with the last blocks and then stop
// while the mouse finishes the write and restarts
constexpr int kRestartingFrom = 99;
constexpr int kRestartTurnMs = 400;
constexpr int kRestartTurns = 4;

// The description's name up to its terminator, never beyond its field.
std::u16string_view ModelName(const DeviceDescription& description) {
    const std::u16string_view field(description.Name, std::size(description.Name));
    return field.substr(0, field.find(u'\0'));
}

}  // namespace

CUpgradeDialog::CUpgradeDialog(QWidget* parent, Sleeper& sleeper)
    : CSkinDialog(parent, SkinKind::Popup), m_sleeper(sleeper) {
    m_restartTimer.setInterval(kRestartTurnMs);
    connect(&m_restartTimer, &QTimer::timeout, this, [this] {
        m_nRestartTurn = (m_nRestartTurn + 1) % kRestartTurns;
        ShowRestarting();
    });
}

// DoModal waits for the worker, so none is left to post to a destroyed dialog.
CUpgradeDialog::~CUpgradeDialog() = default;

CBitmapSlider* CUpgradeDialog::ProgressBar() const {
    return qobject_cast<CBitmapSlider*>(control(kProgress));
}

bool CUpgradeDialog::OnInitDialog() {
    LoadBackground(QStringLiteral("/central/info/info_bg.png"));
    const int w = BackgroundSize().width();
    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_UpdateFirmware"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 0, 0, w, 15);
    SetupSkinButton(this, AddButton(kPercent), QStringLiteral("Str_X"), {}, {}, kHoverText, kRestingText,
                    kRestingText, CButtonST::kTextLeft, 40, 60, w, 15);

    auto* bar = new CBitmapSlider(this);
    PngImage png;
    bar->SetBitmapChannel(png.LoadSkin(nullptr, 0, 0, QStringLiteral("/central/info/info_02_06.png")),
                          png.LoadSkin(nullptr, 0, 0, QStringLiteral("/central/info/info_01_06.png")), true);
    bar->SetRange(0, 100);
    bar->SetPos(m_nProgress);
    bar->SetMargin(kBarMargin, kBarMargin);
    bar->move(kBarPosition);
    AddControl(kProgress, bar);
    PlaceAboveOwner();

    const DeviceRecord* record = Selection::Current().Record();
    if (record == nullptr) {
        m_nError = kWriteError;
        return false;
    }
    m_pImage = std::make_unique<FirmwareImage>();
    m_nError = LoadFirmwareFile(QFile::encodeName(m_szFirmwarePath).toStdString(),
                                ModelName(record->Description()), *m_pImage);
    if (m_nError != kNoError) {
        m_pImage.reset();
        return false;
    }
    return true;
}

int CUpgradeDialog::DoModal() {
    if (!OnInitDialog()) return QDialog::Rejected;
    DeviceRecord& record = *Selection::Current().Record();
    FirmwareDownload download(StartupContext::Current().Hid, m_sleeper, record, *m_pImage, m_bLoaderMode);
    // a worker that cannot be started reports its failure at once, and the
    // posted message ends the dialog as soon as it runs
    m_worker = StartFirmwareDownload(std::move(download), [this](int code) {
        QCoreApplication::postEvent(this, new UserMessageEvent(uintptr_t(code), 0));
    });
    const int result = exec();
    // The worker ends right after its last message. Should something else have
    // ended the dialog, the download still runs to its end: a firmware write is
    // never cut off half-way.
    if (m_worker.joinable()) m_worker.join();
    return result;
}

void CUpgradeDialog::OnUserMessage(uintptr_t wParam, intptr_t) {
    switch (wParam) {
        case uintptr_t(kDownloadOnePercent):
            ++m_nProgress;
            ShowProgress();
            break;
        case uintptr_t(kDownloadEraseFailed):
            m_nError = kEraseError;
            End(QDialog::Rejected);
            break;
        case uintptr_t(kDownloadFailed):
            m_nError = kWriteError;
            End(QDialog::Rejected);
            break;
        case uintptr_t(kDownloadFinished):
            End(QDialog::Accepted);
            break;
        default:
            break;
    }
}

void CUpgradeDialog::ShowProgress() {
    ProgressBar()->SetPos(std::clamp(m_nProgress, 0, 100));
    if (m_nProgress < kRestartingFrom) {
        button(kPercent)->setText(QString::asprintf("%3d%%", m_nProgress));
        return;
    }
    ShowRestarting();
    if (!m_restartTimer.isActive()) m_restartTimer.start();
}

void CUpgradeDialog::ShowRestarting() {
    button(kPercent)->setText(QString::asprintf("%3d%%  ", m_nProgress) + kRestartSign + QLatin1Char(' ') +
                              QString(m_nRestartTurn, QLatin1Char('.')));
}

void CUpgradeDialog::End(int result) {
    m_restartTimer.stop();
    QDialog::done(result);
}
