// The firmware progress dialog: reads the chosen firmware file, then shows the
// download's progress while a worker thread writes the firmware into the mouse.
// Only the worker ends it; no button, Enter, Escape or close request does. From
// 99 % on, through the wait of some eleven seconds while the mouse finishes the
// write and restarts, the percentage carries a restart sign with a growing row of
// dots, so the wait does not look like a hang.
#pragma once

#include <QString>
#include <QTimer>
#include <memory>
#include <thread>

#include "CSkinDialog.h"

namespace orvane {
struct FirmwareImage;
class Sleeper;
}  // namespace orvane

class CBitmapSlider;

class CUpgradeDialog : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 141 };
    enum Control { kTitle = 1105, kPercent = 1106, kProgress = 1107 };
    // Values of m_nError.
    enum Error { kNoError = 0, kOpenError = 1, kFormatError = 2, kEraseError = 3, kWriteError = 4 };
    // What the percentage carries while the mouse restarts: a clockwise arrow,
    // the same in every language.
    static constexpr QChar kRestartSign{0x21BB};

    // The worker pauses through `sleeper`, which must outlive the dialog.
    CUpgradeDialog(QWidget* parent, orvane::Sleeper& sleeper);
    ~CUpgradeDialog() override;

    // Reads m_szFirmwarePath as a firmware file of the current model and, when it
    // is one, shows the dialog while the worker downloads it. Returns OK (1) after
    // a finished download, otherwise Cancel (0) with m_nError telling why; either
    // way the worker has ended.
    int DoModal();

    CBitmapSlider* ProgressBar() const;

    QString m_szFirmwarePath;
    bool m_bLoaderMode = false;  // the mouse was found running its loader already
    int m_nError = kNoError;
    int m_nProgress = 0;

protected:
    // Progress of the worker: 0 one percent, 1 erase failed, 2 any other failure,
    // 5 finished; other values are ignored.
    void OnUserMessage(uintptr_t wParam, intptr_t lParam) override;
    void accept() override {}
    void reject() override {}

private:
    // Builds the dialog and reads the file; false, with m_nError set, when the
    // file cannot be downloaded.
    bool OnInitDialog();
    void ShowProgress();
    void ShowRestarting();
    void End(int result);

    orvane::Sleeper& m_sleeper;
    std::unique_ptr<orvane::FirmwareImage> m_pImage;
    int m_nRestartTurn = 0;
    QTimer m_restartTimer;
    std::thread m_worker;
};
