// One recording of a single key or a keyboard macro from key events.
//
// The recorder fills a working copy of the button; the editor writes it into the image
// when the recording stops and drops it when the recording is cancelled. It counts
// list rows as the editor shows them: step i is row 2i (the key) and row 2i + 1 (the
// delay after it), and rows appear one by one as events arrive, so the editor adds the
// rows from its previous count up to RowCount() after each call.
#pragma once

#include "KeyEvent.h"
#include "OrvaneRecords.h"

namespace orvane {

class MacroRecorder {
public:
    // 32 rows: the 16 steps a button holds.
    static constexpr int kRowLimit = 2 * kStepsPerButton;

    // Starts from BtnIndex, FunID and FunExt of `button` with no steps. The function
    // kind decides what is recorded: a single key (kind 3) takes one key with its hold
    // time, a keyboard macro (kind 4) every press and release up to 16 steps; any other
    // kind records nothing.
    explicit MacroRecorder(const ButtonHeader& button);

    // Takes one event. Keys the mouse cannot store, events beyond the limit and, in a
    // single-key recording, every key but the first are ignored. A delay below 20 ms is
    // recorded as 20 ms.
    void Take(const KeyEvent& event);

    // The record a stop writes into the button: the recording so far with a single key
    // still held released 20 ms after its press, a delay of 20 ms after the last step,
    // and ButtonSize counting the steps. Every step then has both its rows, so the list
    // shows 2 x StepsInUse rows. The recorder itself is unchanged.
    ButtonHeader Finished() const;

    int RowCount() const { return m_rowCount; }
    const ButtonHeader& Working() const { return m_working; }

private:
    void TakeSingleKey(const KeyEvent& event);
    void TakeMacroEvent(const KeyEvent& event);
    void AddKeyRow(uint8_t virtualKey, bool make);
    void AddDelayRow(uint32_t ms);
    UsageRecord& CurrentStep();

    ButtonHeader m_working{};
    int m_rowCount = 0;
    uint8_t m_firstKey = 0;
};

}  // namespace orvane
