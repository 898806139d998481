/*
 * Turns the words typed after the button command into a ButtonEdit, or into an error text and no
 * edit. ParseButtonCommand checks the button number first, looks the function word up in a table,
 * and passes the remaining words to the parser that the menu entry selects. That parser fills the
 * steps, the text or the profile of the same edit, so the fields that belong to other functions
 * keep their defaults. Reading stops at the first fault.
 */
#include "ButtonCommand.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "CommandWords.h"
#include "DelayFields.h"
#include "FunctionMenu.h"
#include "KeyboardString.h"
#include "StepWords.h"
#include "WideText.h"

namespace orvane {

namespace {

// Function menu entries whose function takes words of its own.
constexpr int kKeyEntry = 7;
constexpr int kMacroEntry = 8;
constexpr int kStringEntry = 9;
constexpr int kProfileEntry = 11;

struct FunctionWord {
    std::string_view word;
    int menuEntry;
};

// A word added here also belongs in kFunctionList, which the messages print. If it takes arguments
// it needs a case in ParseFunctionWords too, because the default case there refuses further words.
constexpr FunctionWord kFunctionWords[] = {
    {"off", 0},
    {"left", kLeftClickEntry},
    {"right", 2},
    {"middle", 3},
    {"button4", 4},
    {"button5", 5},
    {"double", 6},
    {"key", kKeyEntry},
    {"macro", kMacroEntry},
    {"string", kStringEntry},
    {"switch-dpi", kSwitchDpiEntry},
    {"profile", kProfileEntry},
};

constexpr std::string_view kFunctionList =
    "off, left, right, middle, button4, button5, double, key NAME [HOLD_MS], macro STEP..., string TEXT, "
    "profile P, switch-dpi";

using Words = std::span<const std::string>;

// The match is exact and case-sensitive: "left" is found, "Left" is not.
std::optional<int> EntryOfWord(std::string_view word) {
    const auto found = std::ranges::find(kFunctionWords, word, &FunctionWord::word);
    if (found == std::end(kFunctionWords)) return std::nullopt;
    return found->menuEntry;
}

bool ParseKey(Words words, ButtonEdit& edit, std::string& error) {
    if (words.empty() || words.size() > 2) {
        error = "key takes a key NAME and an optional HOLD_MS";
        return false;
    }
    const auto key = StorableKeyByName(words[0], error);
    if (!key) return false;
    // Without HOLD_MS the key is held for the shortest delay.
    uint32_t holdMs = kShortestDelayMs;
    if (words.size() == 2) {
        const auto ms = ParseDelay(words[1], false, error);
        if (!ms) return false;
        holdMs = *ms;
    }
    edit.steps = SingleKeySteps(*key, holdMs);
    return true;
}

// The number of words is not checked here, so an empty list reaches ParseMacroSteps as well.
bool ParseMacro(Words words, ButtonEdit& edit, std::string& error) {
    auto steps = ParseMacroSteps(words, error);
    if (!steps) return false;
    edit.steps = std::move(*steps);
    return true;
}

// TEXT has to arrive as a single argument. An empty one passes both checks below and leaves
// edit.text set to an empty string, which differs from having no text.
bool ParseString(Words words, ButtonEdit& edit, std::string& error) {
    if (words.size() != 1) {
        error = "string takes one TEXT";
        return false;
    }
    const std::u16string text = WideFromUtf8(words[0]);
    const auto bad = std::ranges::find_if(text, [](char16_t c) { return !IsStringCharacter(c); });
    if (bad != text.end()) {
        // a character beyond U+FFFF is named with both of its halves
        const bool pair = *bad >= 0xD800 && *bad <= 0xDBFF && bad + 1 != text.end();
        // The end test in `pair` keeps this range inside the text when a high half is its last
        // unit.
        error = "the string " + Quoted(words[0]) + " holds " +
                Quoted(Utf8FromWide(std::u16string(bad, bad + (pair ? 2 : 1)))) +
                ", which the mouse cannot type: a string takes the letters a-z and A-Z, the digits and "
                "the characters of the other symbol keys of a US keyboard, but no blank";
        return false;
    }
    if (text.size() > kStringMaxCharacters) {
        error = "the string " + Quoted(words[0]) + " has " + std::to_string(text.size()) +
                " characters; a button types at most " + std::to_string(kStringMaxCharacters);
        return false;
    }
    edit.text = text;
    return true;
}

// With no word or several, `profile` stays empty and words[0] is not used in the message, so an
// empty list is never indexed.
bool ParseProfile(Words words, int profileNum, ButtonEdit& edit, std::string& error) {
    const auto profile = words.size() == 1 ? ParseDecimal(words[0]) : std::nullopt;
    if (!profile || *profile < 1 || *profile > uint32_t(profileNum)) {
        error = "profile takes a profile number from 1 to " + std::to_string(profileNum) +
                (words.size() == 1 ? ", not " + Quoted(words[0]) : std::string());
        return false;
    }
    // The range check above makes the subtraction safe from wrapping: "profile 3" is stored as 2.
    edit.profile = uint8_t(*profile - 1);
    return true;
}

bool ParseFunctionWords(int entry, Words words, ButtonLimits limits, ButtonEdit& edit, std::string& error) {
    switch (entry) {
        case kKeyEntry:
            return ParseKey(words, edit, error);
        case kMacroEntry:
            return ParseMacro(words, edit, error);
        case kStringEntry:
            return ParseString(words, edit, error);
        case kProfileEntry:
            return ParseProfile(words, limits.profileNum, edit, error);
        default:
            if (words.empty()) return true;
            error = "the function takes no further words, not " + Quoted(words[0]);
            return false;
    }
}

}  // namespace

std::optional<ButtonEdit> ParseButtonCommand(const std::vector<std::string>& arguments,
                                             std::optional<ClickMode> mode, ButtonLimits limits,
                                             std::string& error) {
    // The number is compared while still unsigned, before the conversion to int and to counting
    // from 0: "1" becomes button 0.
    const auto button = arguments.empty() ? std::nullopt : ParseDecimal(arguments[0]);
    if (!button || *button < 1 || *button > uint32_t(limits.buttonNum)) {
        error = "button takes a button number from 1 to " + std::to_string(limits.buttonNum) +
                (arguments.empty() ? std::string() : ", not " + Quoted(arguments[0]));
        return std::nullopt;
    }
    ButtonEdit edit;
    edit.button = int(*button) - 1;
    edit.mode = mode;
    // A button number alone is enough only with a mode; menuEntry then stays empty and the
    // function is left as it is.
    if (arguments.size() == 1) {
        if (mode) return edit;
        error = "button " + arguments[0] + " needs a FUNCTION (" + std::string(kFunctionList) + ") or --mode";
        return std::nullopt;
    }
    const auto entry = EntryOfWord(arguments[1]);
    if (!entry) {
        error =
            "unknown function " + Quoted(arguments[1]) + "; the functions are " + std::string(kFunctionList);
        return std::nullopt;
    }
    // At least two arguments exist here, so "3 off" gives an empty span. The span only views
    // `arguments`, without copying them.
    if (!ParseFunctionWords(*entry, Words(arguments).subspan(2), limits, edit, error)) return std::nullopt;
    // "off" is entry 0, so test whether menuEntry has a value, not whether it is non-zero.
    edit.menuEntry = entry;
    return edit;
}

}  // namespace orvane
