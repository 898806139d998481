/*
 * Reads and replaces a button's steps, whose number is found from the first empty record on each
 * call.
 */
#include "ButtonSteps.h"

#include <algorithm>

namespace orvane {

int StepsInUse(const ButtonHeader& button) {
    // With no empty record the search ends at the array's end, giving 16.
    const auto empty = std::ranges::find(button.Steps, 0, &UsageRecord::UsageID);
    return int(empty - std::begin(button.Steps));
}

std::span<const UsageRecord> StepsOf(const ButtonHeader& button) {
    return {button.Steps, size_t(StepsInUse(button))};
}

void WriteSteps(ButtonHeader& button, std::span<const UsageRecord> steps) {
    const size_t taken = std::min(steps.size(), size_t(kStepsPerButton));
    // `steps` must not view this button's own records, which are wiped here before the copy.
    std::fill(std::begin(button.Steps), std::end(button.Steps), UsageRecord{});
    std::copy_n(steps.begin(), taken, button.Steps);
    button.ButtonSize = ButtonSizeOf(button);
}

uint8_t ButtonSizeOf(const ButtonHeader& button) { return uint8_t(kStepBytes * StepsInUse(button)); }

}  // namespace orvane
