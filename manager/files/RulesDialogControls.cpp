/*
 * Builds the controls of dialogs that share one skin layout. Each helper has the dialog create a
 * control under the given id, applies fixed colours and places, and sets the name a screen reader
 * speaks. Callers pass text keys, which are looked up here, except for the number button, whose
 * name arrives as finished text.
 */
#include "RulesDialogControls.h"

#include <QFile>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CSkinDialog.h"
#include "CTransparentListBox.h"
#include "RulesDialogSkin.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "StartupContext.h"

namespace orvane::rules_skin {

std::filesystem::path UserDataFolder() {
    // The bytes follow Qt's file name encoding, so the path names the same folder that Qt's file
    // classes open.
    return QFile::encodeName(StartupContext::Current().DataFolder).toStdString();
}

CButtonST* AddCaption(CSkinDialog& dialog, int id, const char* key, int x, int y, int width, int align) {
    CButtonST* caption = dialog.AddButton(id);
    // The three states get the same colour and no pictures, so the caption looks the same whatever
    // the pointer does.
    SetupSkinButton(&dialog, caption, QString::fromLatin1(key), {}, {}, kRestingText, kRestingText,
                    kRestingText, align, x, y, width, 20);
    caption->setAccessibleName(SkinText(QString::fromLatin1(key)));
    return caption;
}

CTransparentListBox* AddItemList(CSkinDialog& dialog, int id, const char* nameKey) {
    // Ends at x 310 and y 224. The text field starts 15 below it, at y 239, and its right edge,
    // 108 + 202, is also 310; moving one of them means adjusting the other.
    CTransparentListBox* list = dialog.AddList(id, QRect(20, 42, 290, 182));
    list->SetColor(kWhite, kSelectedText, kBlack);
    list->SetMode(1);
    list->setAccessibleName(SkinText(QString::fromLatin1(nameKey)));
    return list;
}

CEditTrans* AddTextField(CSkinDialog& dialog, int id, const char* nameKey) {
    CEditTrans* field = dialog.AddEdit(id, QRect(108, 239, 202, 23));
    field->setFont(dialog.SkinFontOf());
    field->SetBackColor(kBlack);
    field->SetTextColor(kRestingText);
    field->setAccessibleName(SkinText(QString::fromLatin1(nameKey)));
    return field;
}

void AddCommands(CSkinDialog& dialog, std::initializer_list<Command> commands) {
    for (const Command& c : commands) {
        CButtonST* command = dialog.AddButton(c.id);
        // Unlike a caption, a command has a lit and a resting picture, and the place comes from
        // the caller's table.
        SetupSkinButton(&dialog, command, QString::fromLatin1(c.key), kCommandLit, kCommandResting, kWhite,
                        kRestingText, kRestingText, CButtonST::kTextCentre, c.x, c.y, 0, 0);
        command->setAccessibleName(SkinText(QString::fromLatin1(c.key)));
    }
}

CButtonST* AddNumberButton(CSkinDialog& dialog, int id, int number, int x, int y, const QString& name) {
    CButtonST* button = dialog.AddButton(id, true);
    // Takes the digits as they are, where SetupSkinButton is given a key to look up.
    SetupSkinButtonWithText(&dialog, button, QString::number(number), kNumberLit, kNumberResting, kWhite,
                            kRestingText, kRestingText, CButtonST::kTextCentre, x, y, 0, 0);
    // The visible text is just a number, so the caller supplies the words that say what it belongs
    // to.
    button->setAccessibleName(name);
    return button;
}

}  // namespace orvane::rules_skin
