// The skinned message box: a question with Yes (1) and No (2) in mode 1, a notice
// with OK (1) in any other mode. Enter while no button has the focus answers 1;
// Escape does nothing. A question is answered only by its buttons: the desktop's
// close (Alt+F4, the title bar, the taskbar) leaves it open, while a notice
// closes with result 0.
#pragma once

#include "CSkinDialog.h"

class CMessageDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 131 };
    enum Control { kTitle = 1007, kMessage = 1016, kYes = 1017, kOk = 1018, kNo = 1019 };
    static constexpr int kQuestion = 1;

    // `messageKey` is the Str_ key of the message, not its text; `detail`, when
    // given, is a line of plain text under it (why the mouse could not be had).
    CMessageDlg(QWidget* parent, int mode, const QString& messageKey, const QString& detail = {});

    // Runs the box modally; the answer is returned and kept in m_nResult.
    int DoModal();

    // Shows a box and returns its answer.
    static int Show(QWidget* parent, int mode, const QString& messageKey, const QString& detail = {});

    int m_nMode;
    QString m_pszMessageKey;
    QString m_szDetail;
    int m_nResult = 0;

protected:
    void OnEnter() override;
    void reject() override;
};
