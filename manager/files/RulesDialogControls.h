// The controls that the rules dialog and the profile library's dialog set up
// alike on the same background, so that the two look as one and a change of
// the skin's layout is made once.
#pragma once

#include <QString>
#include <filesystem>
#include <initializer_list>

class CButtonST;
class CEditTrans;
class CSkinDialog;
class CTransparentListBox;

namespace orvane::rules_skin {

// A command button: its control, its caption's key and its place.
struct Command {
    int id;
    const char* key;
    int x, y;
};

// The user's data folder, where Follow.ini and the library live.
std::filesystem::path UserDataFolder();
// A caption without a picture, read out as its text.
CButtonST* AddCaption(CSkinDialog& dialog, int id, const char* key, int x, int y, int width, int align);
// The list at the upper left, named for a screen reader by `nameKey`'s text.
CTransparentListBox* AddItemList(CSkinDialog& dialog, int id, const char* nameKey);
// The one-line field under the list.
CEditTrans* AddTextField(CSkinDialog& dialog, int id, const char* nameKey);
// Command buttons with the command picture, each read out as its caption.
void AddCommands(CSkinDialog& dialog, std::initializer_list<Command> commands);
// A check button showing a profile's number at (x, y), read out as `name`.
CButtonST* AddNumberButton(CSkinDialog& dialog, int id, int number, int x, int y, const QString& name);

}  // namespace orvane::rules_skin
