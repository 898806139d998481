/*
 * Resolves the shared selection to button headers that lie inside the record's image, so a write
 * through the result changes that image directly.
 */
#include "EditedButton.h"

#include "Selection.h"
#include "SkinText.h"

namespace orvane {

ButtonHeader* EditedButton() {
    const Selection& s = Selection::Current();
    const std::span<ButtonHeader> buttons = EditedProfileButtons();
    // An empty span has size 0, so this test also covers a missing record or profile.
    if (s.CurrentButton < 0 || size_t(s.CurrentButton) >= buttons.size()) return nullptr;
    return &buttons[size_t(s.CurrentButton)];
}

std::span<ButtonHeader> EditedProfileButtons() {
    const Selection& s = Selection::Current();
    DeviceRecord* record = s.Record();
    if (!record || s.CurrentProfile < 0 || s.CurrentProfile >= record->ProfileNum()) return {};
    const int buttonNum = record->ButtonNum();
    // The span owns nothing and must not be kept past a change of Image.
    return {ButtonHeaderOf(record->Image.data(), buttonNum, s.CurrentProfile, 0), size_t(buttonNum)};
}

QString QStringOf(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

QString KeyText(std::u16string_view key) { return SkinText(QStringOf(key)); }

}  // namespace orvane
