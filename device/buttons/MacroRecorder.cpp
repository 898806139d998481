/*
 * Builds a button record step by step from key events. Take drops keys without a usage and hands
 * the rest to the handler for the function kind. The row count is the write position: even means a
 * key comes next, odd means a delay, and half of it is the step index. Finished completes the
 * recording on a copy.
 */
#include "MacroRecorder.h"

#include "ButtonFunction.h"
#include "ButtonSteps.h"
#include "DelayFields.h"
#include "KeyTables.h"

namespace orvane {

MacroRecorder::MacroRecorder(const ButtonHeader& button) {
    m_working.BtnIndex = button.BtnIndex;
    m_working.FunID = button.FunID;
    m_working.FunExt = button.FunExt;
}

void MacroRecorder::Take(const KeyEvent& event) {
    if (HidUsageOfVirtualKey(event.virtualKey) == 0) return;
    switch (KindOf(m_working)) {
        case FunctionKind::KeybdSingle:
            TakeSingleKey(event);
            break;
        case FunctionKind::KeybdMacro:
            TakeMacroEvent(event);
            break;
        default:
            break;
    }
}

void MacroRecorder::TakeSingleKey(const KeyEvent& event) {
    // A held key that repeats its press is ignored, since the count is 1 by then. The matching
    // release brings it to 3, where neither branch applies, so later keys are ignored too.
    if (event.press && m_rowCount == 0) {
        m_firstKey = event.virtualKey;
        AddKeyRow(event.virtualKey, true);
    } else if (!event.press && m_rowCount == 1 && event.virtualKey == m_firstKey) {
        AddDelayRow(event.msSincePrevious);
        AddKeyRow(event.virtualKey, false);
    }
}

// The last row is kept free for the delay a stop gives the last step.
void MacroRecorder::TakeMacroEvent(const KeyEvent& event) {
    const int limit = kRowLimit - 1;
    if (m_rowCount >= limit) return;
    // The delay completes the previous step before the key opens the next one. The count therefore
    // runs 1, 3, 5 up to 31, which is 16 keys with the last delay still open.
    if (m_rowCount > 0) AddDelayRow(event.msSincePrevious);
    if (m_rowCount < limit) AddKeyRow(event.virtualKey, event.press);
}

ButtonHeader MacroRecorder::Finished() const {
    MacroRecorder stop = *this;
    // a released single key has added its delay and break rows together
    if (KindOf(m_working) == FunctionKind::KeybdSingle && m_rowCount == 1) {
        // A key still held has one row; these two calls make it 3, and the closing delay below
        // makes it 4, which is two full steps.
        stop.AddDelayRow(kShortestDelayMs);
        stop.AddKeyRow(VirtualKeyOfHidUsage(m_working.Steps[0].UsageID), false);
    }
    if (stop.m_rowCount > 0) stop.AddDelayRow(kShortestDelayMs);
    stop.m_working.ButtonSize = ButtonSizeOf(stop.m_working);
    return stop.m_working;
}

void MacroRecorder::AddKeyRow(uint8_t virtualKey, bool make) {
    UsageRecord& step = CurrentStep();
    step.UsageID = HidUsageOfVirtualKey(virtualKey);
    // Changes the make bit alone and keeps the other bits of Usage.
    step.Usage = uint8_t(make ? step.Usage | kMakeBit : step.Usage & ~kMakeBit);
    ++m_rowCount;
}

void MacroRecorder::AddDelayRow(uint32_t ms) {
    SetMeasuredDelay(CurrentStep(), ms);
    ++m_rowCount;
}

// Rows 4 and 5 both lead to step 2, so callers write first and count the row afterwards. The count
// must be below kRowLimit here.
UsageRecord& MacroRecorder::CurrentStep() { return m_working.Steps[m_rowCount / 2]; }

}  // namespace orvane
