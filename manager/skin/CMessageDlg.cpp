#include "CMessageDlg.h"

#include <QFontMetrics>

#include "CButtonST.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"

namespace {
const QString kButtonHover = QStringLiteral("/central/info/info_01_11.png");
const QString kButtonResting = QStringLiteral("/central/info/info_02_11.png");
// the smallest text a message shrinks to
constexpr int kLeastPixelSize = 8;
// the room around a message left free of text, where the panel draws its edge
constexpr int kTextMargins = 4;

// A message with a detail (a path, a reason) may not fit the skin's fixed message
// area, which would cut it at both ends: its text gets smaller until it fits.
void FitMessage(CButtonST* message) {
    QFont font = message->font();
    const QRect room(0, 0, message->width() - kTextMargins, message->height() - 2 * kTextMargins);
    while (font.pixelSize() > kLeastPixelSize &&
           QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, message->text()).height() > room.height()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    message->setFont(font);
}
}  // namespace

CMessageDlg::CMessageDlg(QWidget* parent, int mode, const QString& messageKey, const QString& detail)
    : CSkinDialog(parent, SkinKind::Popup), m_nMode(mode), m_pszMessageKey(messageKey), m_szDetail(detail) {
    LoadBackground(QStringLiteral("/central/info/info_bg.png"));
    const int w = BackgroundSize().width();
    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_SystemMessage"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 0, 0, w, 15);
    for (auto [id, key, x] : {std::tuple{kYes, "Str_Yes", 77}, {kNo, "Str_No", 146}, {kOk, "Str_OK", 112}})
        SetupSkinButton(this, AddButton(id), QString::fromLatin1(key), kButtonHover, kButtonResting, kHoverText,
                        kRestingText, kRestingText, CButtonST::kTextCentre, x, 100, 0, 0);
    SetupSkinButton(this, AddButton(kMessage), m_pszMessageKey, {}, {}, kRestingText, kRestingText, kRestingText,
                    CButtonST::kTextLeft, 5, 32, w - 5, 45);
    if (!m_szDetail.isEmpty()) {
        button(kMessage)->setText(button(kMessage)->text() + QLatin1Char('\n') + m_szDetail);
        FitMessage(button(kMessage));
    }

    const bool question = m_nMode == kQuestion;
    button(kOk)->setVisible(!question);
    button(kYes)->setVisible(question);
    button(kNo)->setVisible(question);
    OnCommand(kYes, [this] { done(1); });
    OnCommand(kOk, [this] { done(1); });
    OnCommand(kNo, [this] { done(2); });
    PlaceCentredUpperThird();
}

int CMessageDlg::DoModal() {
    // Closing the window without an answer makes exec return 0, which differs from both answers.
    m_nResult = exec();
    return m_nResult;
}

int CMessageDlg::Show(QWidget* parent, int mode, const QString& messageKey, const QString& detail) {
    CMessageDlg box(parent, mode, messageKey, detail);
    return box.DoModal();
}

void CMessageDlg::OnEnter() { done(1); }

void CMessageDlg::reject() {
    if (m_nMode != kQuestion) QDialog::reject();
}
