/*
 * Gives a mouse function without steps its press and release pairs.
 */
#include "DefaultClickSteps.h"

#include "ButtonFunction.h"
#include "ButtonSteps.h"
#include "MacroEditorRules.h"

namespace orvane {

namespace {

constexpr uint16_t kTwentyMs = 2;  // MiniSec counts 10 ms units
constexpr uint8_t kDefaultClickButtonSize = 8;

}  // namespace

bool GiveDefaultClickSteps(ButtonHeader& button) {
    if (KindOf(button) != FunctionKind::MouseSingle || button.Steps[0].UsageID != 0) return false;
    const int clicks = EditorMouseSubFunction(button) == MouseSubFunction::DoubleClick ? 2 : 1;
    // Records behind the empty first one may hold old data, which would come into use once the
    // first is filled.
    for (UsageRecord& step : button.Steps) step = {};
    for (int i = 0; i < clicks; ++i) {
        // Pair i takes records 2i and 2i + 1, so a double click fills 0 to 3.
        button.Steps[2 * i] = {kClickUsage, kMakeBit, kTwentyMs};
        button.Steps[2 * i + 1] = {kClickUsage, 0, kTwentyMs};
    }
    button.ButtonSize = kDefaultClickButtonSize;
    return true;
}

}  // namespace orvane
