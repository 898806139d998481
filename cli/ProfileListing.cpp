#include "ProfileListing.h"

#include <ostream>

#include "ButtonSteps.h"
#include "FunctionCatalogue.h"
#include "KeyboardString.h"
#include "MacroEditorRules.h"
#include "WideText.h"

namespace orvane {

namespace {

// Texts of Str_ keys in UTF-8; a key without a text stands for itself.
class Names {
public:
    explicit Names(const StringTexts& texts) : m_texts(texts) {}

    std::string operator()(std::u16string_view key) const {
        const std::u16string text = m_texts.Text(key);
        return Utf8FromWide(text.empty() ? key : text);
    }

private:
    const StringTexts& m_texts;
};

std::string ModeName(ClickMode mode, const Names& name) {
    switch (mode) {
        case ClickMode::Continue:
            return name(u"Str_ContinueClick");
        case ClickMode::Toggle:
            return name(u"Str_ToggleClick");
        case ClickMode::Hold:
            return name(u"Str_HoldClick");
        default:
            return "normal";  // the editors mark no mode button
    }
}

// Panel codes of the keyboard string panel and the profile choice.
constexpr int kStringPanel = 9;
constexpr int kProfileChoicePanel = 11;

// What the string field or the profile choice shows, after the function's name.
std::string DetailAfterName(const ButtonHeader& button, const Names& name) {
    switch (PanelCode(button)) {
        case kStringPanel:
            return ": " + Utf8FromWide(StringCharactersOf(ReadKeyboardString(button)));
        case kProfileChoicePanel:
            return ": " + name(u"Str_Profile") + " " + std::to_string(button.FunExt + 1);
        default:
            return {};
    }
}

// The macro editor's rows, a step's key and its delay on one line.
void ListSteps(std::ostream& out, const ButtonHeader& button, const DelayUnits& units) {
    if (!MacroEditorViewOf(button)) return;
    for (int step = 0; step < StepsInUse(button); ++step)
        out << "  " << Utf8FromWide(StepRowText(button, 2 * step, units)) << " "
            << Utf8FromWide(StepRowText(button, 2 * step + 1, units)) << "\n";
}

}  // namespace

void ListProfile(std::ostream& out, const uint8_t* image, int buttonNum, int profile,
                 const StringTexts& texts) {
    const Names name(texts);
    const ProfileHeader& header = *ProfileHeaderOf(image, buttonNum, profile);
    out << name(u"Str_Profile") << " " << profile + 1 << "\n";
    out << name(u"Str_XDPI") << ": " << header.X_Rate * 100 << "\n";
    out << name(u"Str_YDPI") << ": " << header.Y_Rate * 100 << "\n";

    // the macro editor's unit texts, its own defaults when there is no string file
    const std::u16string hour = texts.Text(u"Str_LittleHR"), minute = texts.Text(u"Str_LittleMin"),
                         second = texts.Text(u"Str_LittleSec");
    const DelayUnits units = texts.Loaded() ? DelayUnits{hour, minute, second} : DelayUnits{};
    for (int b = 0; b < buttonNum; ++b) {
        const ButtonHeader& button = *ButtonHeaderOf(image, buttonNum, profile, b);
        out << "Button " << b + 1 << ": " << name(ListTextKey(button)) << DetailAfterName(button, name)
            << "\n";
        out << "  " << name(u"Str_ClickType") << ": " << ModeName(ClickModeOf(button), name) << "\n";
        ListSteps(out, button, units);
    }
}

}  // namespace orvane
