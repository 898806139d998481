// The advanced settings: load, save and reset the configuration being edited,
// and the firmware, language and logo commands the model offers. Nothing here
// reaches the mouse; the main window's Apply writes what was loaded.
#pragma once

#include <string_view>

#include "CSkinDialog.h"

namespace orvane {
class DeviceRecord;
}

class CAdvancedSettingDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 140 };
    enum Control {
        kTitle = 1007,
        kLoad = 1013,
        kSave = 1104,
        kReset = 1105,
        kUpdateFirmware = 1106,
        kLanguage = 1114,
        kPersonalLogo = 1123,
        kEditLogo = 1124,
        kClose = 1018,
        kApplicationRules = 1125,
    };

    // `owner` is the main window.
    explicit CAdvancedSettingDlg(QWidget* owner);

    int DoModal() { return exec(); }

    // Loads a chosen configuration of the device folder into the image; a damaged
    // file is refused with its path and the reason.
    void OnLoadConfig();
    // Saves the image under a chosen name, asking before a file is replaced and
    // refusing the names the program keeps for its own files.
    void OnSaveConfig();
    // Loads the factory configuration into the image.
    void OnResetDefault();

private:
    // its commands take effect at once, so Escape closes it as its one close button does
    void OnEscape() override { reject(); }
    void OnLanguage();
    void LoadConfiguration(orvane::DeviceRecord& record, std::u16string_view fileName);
};
