// The one set-up of every caption, label and button of a skinned dialog.
#pragma once

#include <QString>
#include <cstdint>

class CSkinDialog;
class CButtonST;

// With a hover picture name ("/central/btn_02_17.png"): moves the button to (x, y),
// gives it both pictures (colour key 0x808080), draws the caption over them and
// sizes the button to its picture; width and height are not used then. Without
// pictures: places the button at (x, y) with the given size. Either way: the
// caption is the text of `captionKey`, colours are 0xBBGGRR for pointer over,
// pointer elsewhere and focus, no border, transparent drawing, the dialog's skin
// font, and `textAlign` 0 centred, 1 left, 2 right.
void SetupSkinButton(CSkinDialog* dialog, CButtonST* button, const QString& captionKey,
                     const QString& hoverPicture, const QString& restingPicture, uint32_t hoverColour,
                     uint32_t restingColour, uint32_t focusColour, int textAlign, int x, int y, int width,
                     int height);

// The same set-up with a caption used as it is, without a look-up (model names,
// numbers, single letters).
void SetupSkinButtonWithText(CSkinDialog* dialog, CButtonST* button, const QString& caption,
                             const QString& hoverPicture, const QString& restingPicture, uint32_t hoverColour,
                             uint32_t restingColour, uint32_t focusColour, int textAlign, int x, int y,
                             int width, int height);
