/*
 * Puts a button through one fixed sequence of settings, with or without pictures. The variant
 * taking a key only looks the caption up and passes everything on; the other does the work.
 * Pictures are set before the sizing step, which runs only when the button has them.
 */
#include "SetupSkinButton.h"

#include "CButtonST.h"
#include "CSkinDialog.h"
#include "PngImage.h"
#include "SkinColours.h"
#include "SkinText.h"

void SetupSkinButtonWithText(CSkinDialog* dialog, CButtonST* button, const QString& caption,
                             const QString& hoverPicture, const QString& restingPicture, uint32_t hoverColour,
                             uint32_t restingColour, uint32_t focusColour, int textAlign, int x, int y,
                             int width, int height) {
    if (button == nullptr) return;
    // The hover name alone decides: when it is empty, a resting name is ignored.
    if (!hoverPicture.isEmpty()) {
        button->move(x, y);
        PngImage png;
        const QImage hover = png.LoadSkin(nullptr, 0, 0, hoverPicture);
        const QImage resting = png.LoadSkin(nullptr, 0, 0, restingPicture);
        button->SetBitmaps(hover, kColourKey, resting, kColourKey);
        button->SetAlign(CButtonST::kAlignOverlap);
    } else {
        button->setGeometry(x, y, width, height);
    }
    // Without a dialog the button keeps the font it has.
    if (dialog != nullptr) button->setFont(dialog->SkinFontOf());
    button->setText(caption);
    button->SetColor(CButtonST::kFgIn, hoverColour);
    button->SetColor(CButtonST::kFgOut, restingColour);
    button->SetColor(CButtonST::kFgFocus, focusColour);
    button->DrawBorder(false);
    // Asks the button, not the name, because a name does not prove that its picture loaded.
    if (button->HasBitmaps()) button->SizeToContent();
    button->DrawTransparent(true);
    button->SetTextAlign(textAlign);
}

void SetupSkinButton(CSkinDialog* dialog, CButtonST* button, const QString& captionKey,
                     const QString& hoverPicture, const QString& restingPicture, uint32_t hoverColour,
                     uint32_t restingColour, uint32_t focusColour, int textAlign, int x, int y, int width,
                     int height) {
    // A key without text gives an empty caption; the rest of the set-up still runs.
    SetupSkinButtonWithText(dialog, button, SkinText(captionKey), hoverPicture, restingPicture, hoverColour,
                            restingColour, focusColour, textAlign, x, y, width, height);
}
