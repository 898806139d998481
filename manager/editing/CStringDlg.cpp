/*
 * Carries text between one edit field and the steps of the button being edited. ShowForButton has
 * to run before any typing is stored, since it opens the layout OnTextChanged needs for writing.
 * Each change is filtered first, and only text that passes the filter unchanged reaches the steps.
 */
#include "CStringDlg.h"

#include <QSignalBlocker>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "EditedButton.h"
#include "KeyboardString.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "XkbKeyboardLayout.h"

using namespace orvane;

namespace {
constexpr uint32_t kBlack = 0x000000;
}

CStringDlg::CStringDlg(QWidget* mainWindow, const PackedPicture& mainBackground)
    : CSkinDialog(mainWindow, SkinKind::ChildPanel) {
    LoadBackground(QStringLiteral("/central/List2.png"), &mainBackground, kPosition);
    move(kPosition);
    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_KeybdString"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 0, 0, BackgroundSize().width(), 15);
    CEditTrans* text = AddEdit(kEdit, QRect(50, 50, 150, 23));
    text->setFont(SkinFontOf());
    text->SetTextColor(kRestingText);
    text->SetBackColor(kBlack);
    text->SetLimitText(int(kStringMaxCharacters));
    connect(text, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

void CStringDlg::ShowForButton() {
    const ButtonHeader* edited = EditedButton();
    if (!edited) return;
    m_layout = OpenKeyboardLayout();
    button(kTitle)->setText(QStringLiteral("%1 %2").arg(SkinText(QStringLiteral("Str_Keyboard")),
                                                        SkinText(QStringLiteral("Str_KeybdString"))));
    CEditTrans* text = edit(kEdit);
    {
        // Blocking the signal keeps setText from starting OnTextChanged, so the explicit call
        // below is the one that runs. That call is needed anyway: QLineEdit emits textChanged only
        // when the text differs from what it held.
        const QSignalBlocker quiet(text);
        text->setText(QString::fromStdU16String(ReadKeyboardString(*edited)));
    }
    // the steps are written again from the text, which drops what the field does not keep
    OnTextChanged();
    text->setFocus();
    show();
}

void CStringDlg::OnTextChanged() {
    CEditTrans* text = edit(kEdit);
    const std::u16string typed = text->text().toStdU16String();
    const std::u16string kept = StringCharactersOf(typed);
    // The nested run does the writing, so the outer one must leave here or it would go on with
    // text that is already out of date.
    if (kept != typed) {
        text->setText(QString::fromStdU16String(kept));  // runs this handler again with the kept text
        return;
    }
    ButtonHeader* edited = EditedButton();
    // Without a layout the field still filters its text, but the button's steps stay as they were.
    if (edited && m_layout) WriteKeyboardString(*edited, kept, *m_layout);
}
