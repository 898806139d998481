/*
 * Turns the words of the button command into step records. ParseMacroSteps walks the words in
 * order, sends delay words to ParseDelay and the others to ParseStepWord, and builds records from
 * the result; key names are checked in StorableKeyByName on the way. SingleKeySteps takes another
 * path and lets the macro recorder make the records.
 */
#include "StepWords.h"

#include "ButtonFunction.h"
#include "ButtonSteps.h"
#include "CommandWords.h"
#include "DelayFields.h"
#include "KeyTables.h"
#include "MacroRecorder.h"

namespace orvane {

namespace {

constexpr std::string_view kMsUnit = "ms";

// The sum of the largest value of each field. With 20 h, 59 min, 59 s and 99 hundredths it is
// 75,599,990 ms, which fits 32 bits.
uint32_t LongestFieldsDelayMs() {
    return DelayFieldMaximum(DelayField::Hours) * 3600000 + DelayFieldMaximum(DelayField::Minutes) * 60000 +
           DelayFieldMaximum(DelayField::Seconds) * 1000 + DelayFieldMaximum(DelayField::Hundredths) * 10;
}

// Looks at the last two characters only, in either letter case. The bare word "ms" passes too, and
// ParseDelay then refuses it for having no digits.
bool EndsWithUnit(std::string_view word) {
    if (word.size() < kMsUnit.size()) return false;
    const std::string_view tail = word.substr(word.size() - kMsUnit.size());
    return (tail[0] == 'm' || tail[0] == 'M') && (tail[1] == 's' || tail[1] == 'S');
}

// No key name begins with a digit and ends in "ms", so such a word is meant as a delay.
bool IsDelayWord(std::string_view word) {
    // Only the first character and the ending count: "1(num)" stays a key name, while "15xms" is
    // taken as a delay and gets ParseDelay's message.
    return !word.empty() && word[0] >= '0' && word[0] <= '9' && EndsWithUnit(word);
}

// Starts with the shortest delay, so a step that no delay word follows is already complete.
UsageRecord KeyStep(uint8_t virtualKey, bool make) {
    UsageRecord step{HidUsageOfVirtualKey(virtualKey), make ? kMakeBit : uint8_t(0), 0};
    SetDelayMs(step, kShortestDelayMs);
    return step;
}

struct StepWord {
    uint8_t virtualKey;
    bool make;
    bool release;
};

// A sign counts as one only when a key name follows it: "-(num)" and "+(num)" are keys
// of their own, while "--" is the release of "-".
std::optional<StepWord> ParseStepWord(std::string_view word, std::string& error) {
    if (word.size() > 1 && (word[0] == '+' || word[0] == '-') && VirtualKeyByName(word.substr(1))) {
        // The name is known to exist here, but the mouse may be unable to store the key. That
        // refusal is final; the whole word is not tried as a name afterwards.
        const auto key = StorableKeyByName(word.substr(1), error);
        if (!key) return std::nullopt;
        return StepWord{*key, word[0] == '+', word[0] == '-'};
    }
    const auto key = StorableKeyByName(word, error);
    if (!key) return std::nullopt;
    return StepWord{*key, true, true};
}

}  // namespace

std::optional<uint8_t> StorableKeyByName(std::string_view name, std::string& error) {
    const auto key = VirtualKeyByName(name);
    if (!key) {
        error = "no key is named " + Quoted(name) +
                " (key names are those the macro editor shows: A, F5, "
                "LCtrl, Spc, 1(num), ...)";
        return std::nullopt;
    }
    // A usage of 0 marks a key without a HID usage, reported apart from an unknown name.
    if (HidUsageOfVirtualKey(*key) == 0) {
        error = "the mouse cannot store the key " + Quoted(name);
        return std::nullopt;
    }
    return key;
}

std::optional<uint32_t> ParseDelay(std::string_view word, bool unitRequired, std::string& error) {
    const bool unit = EndsWithUnit(word);
    const std::string_view digits = unit ? word.substr(0, word.size() - kMsUnit.size()) : word;
    // Refuses signs, blanks and decimal points before the number is parsed, so "1.5ms" is no
    // delay.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (unitRequired && !unit)) {
        error = Quoted(word) + " is no delay: a delay is a number of milliseconds" +
                (unitRequired ? " followed by ms, 150ms for instance" : "");
        return std::nullopt;
    }
    const auto ms = ParseDecimal(digits);  // nothing for more digits than any delay has
    const uint32_t longest = LongestFieldsDelayMs();
    // 20 and 150 pass; 10 is too short and 155 is no multiple of 10.
    if (!ms || *ms < kShortestDelayMs || *ms > longest || *ms % 10 != 0) {
        error = "the delay " + Quoted(word) + " is out of range: from " + std::to_string(kShortestDelayMs) +
                " to " + std::to_string(longest) + " ms in steps of 10 ms";
        return std::nullopt;
    }
    return ms;
}

// Feeds a press and a release through the recorder, so the steps have a recording's form. Only the
// first step, the press, then takes `holdMs`, which is not checked here and should have passed
// ParseDelay.
std::vector<UsageRecord> SingleKeySteps(uint8_t virtualKey, uint32_t holdMs) {
    ButtonHeader singleKey{};
    singleKey.FunID = uint8_t(FunctionKind::KeybdSingle);
    MacroRecorder recorder(singleKey);
    recorder.Take({virtualKey, true, 0});
    recorder.Take({virtualKey, false, 0});
    ButtonHeader recorded = recorder.Finished();
    // the hold time as the delay fields would change the recorded one
    SetDelayMs(recorded.Steps[0], holdMs);
    const std::span<const UsageRecord> steps = StepsOf(recorded);
    // The span refers to the local header, so the steps are copied out before it goes.
    return {steps.begin(), steps.end()};
}

std::optional<std::vector<UsageRecord>> ParseMacroSteps(std::span<const std::string> words,
                                                        std::string& error) {
    std::vector<UsageRecord> steps;
    bool delayGiven = false;  // the last step's delay came from a word already
    for (const std::string& word : words) {
        if (IsDelayWord(word)) {
            if (steps.empty() || delayGiven) {
                error = "the delay " + Quoted(word) + " has no step before it: each delay follows a step";
                return std::nullopt;
            }
            const auto ms = ParseDelay(word, true, error);
            if (!ms) return std::nullopt;
            SetDelayMs(steps.back(), *ms);
            delayGiven = true;
            continue;
        }
        const auto step = ParseStepWord(word, error);
        if (!step) return std::nullopt;
        // "A 50ms +B" becomes press A with 20 ms, release A with 50 ms and press B with 20 ms: a
        // delay after a plain name belongs to its release.
        if (step->make) steps.push_back(KeyStep(step->virtualKey, true));
        if (step->release) steps.push_back(KeyStep(step->virtualKey, false));
        delayGiven = false;
    }
    // Counts steps after expansion, not words: nine plain names make 18 steps and exceed the limit
    // of 16.
    if (steps.size() > size_t(kStepsPerButton)) {
        error = "the macro has " + std::to_string(steps.size()) + " steps; a button holds at most " +
                std::to_string(kStepsPerButton) + " (a NAME without + or - is two steps)";
        return std::nullopt;
    }
    return steps;
}

}  // namespace orvane
