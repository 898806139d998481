// The language choice: the 26 languages of the string files as a scrolling column
// of flag buttons, nine at a time, the configured one checked. OK records the
// checked language in Setup.ini; it takes effect at the manager's next start.
#pragma once

#include "CSkinDialog.h"

class CLanguageDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 142 };
    enum Control {
        kTitle = 1007,
        kUp = 1108,
        kDown = 1109,
        kOk = 1018,
        kCancel = 1001,
        kFirstLanguage = 1119,   // language 0
        kSecondLanguage = 1146,  // language 1; the following ones in order
    };
    static constexpr int kLanguageCount = 26;
    static constexpr int kVisibleRows = 9;
    static constexpr int kLastTopIndex = kLanguageCount - kVisibleRows;

    static constexpr int LanguageButtonId(int index) {
        return index == 0 ? kFirstLanguage : kSecondLanguage + index - 1;
    }
    // The Setup.ini value of language `index`, also the name of its string folder.
    static const char* LanguageValue(int index);

    // `owner` is the advanced settings dialog.
    explicit CLanguageDlg(QWidget* owner);

    int DoModal() { return exec(); }

    int m_nTopIndex = 0;  // the first visible language

protected:
    void OnEscape() override { reject(); }
    // Away from the user scrolls up a row, towards the user down, whatever the delta.
    void wheelEvent(QWheelEvent* event) override;

private:
    void CheckConfiguredLanguage();
    void LayOutList();
    void Scroll(int rows);
    void OnLanguage(int index);
    void OnOk();
};
