/*
 * Feeds key events to the recorder and compares the rows of the finished button. An event carries
 * the time since the one before it, so that time becomes the delay of the step already stored, and
 * the last step gets 20 ms when recording finishes. The single-key kind keeps one press and its
 * release; the macro kind takes presses and releases until the steps are full. The last test
 * covers how events are read from window messages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ButtonMaking.h"
#include "ButtonSteps.h"
#include "MacroEditorRules.h"
#include "MacroRecorder.h"

using namespace orvane;
using orvane::testing_buttons::MakeButton;

namespace {

constexpr uint8_t kA = 0x41, kB = 0x42, kLShift = 0xA0;

KeyEvent Press(uint8_t key, uint16_t ms = 100) { return {key, true, ms}; }
KeyEvent Release(uint8_t key, uint16_t ms = 100) { return {key, false, ms}; }

std::vector<std::u16string> Rows(const ButtonHeader& button, int rows) {
    std::vector<std::u16string> texts;
    for (int row = 0; row < rows; ++row) texts.push_back(StepRowText(button, row));
    return texts;
}

TEST(SingleKeyRecording, RecordsOneKeyWithItsHoldTime) {
    MacroRecorder recorder(MakeButton(FunctionKind::KeybdSingle, 0, ClickMode::Continue));
    recorder.Take(Press(kA, 4000));
    // While recording, the latest step has no delay row because its delay is not known yet. So n
    // steps show 2n - 1 rows: 1 after the press and 3 after the release. The 4000 ms before the
    // press belong to no step and are dropped.
    EXPECT_EQ(recorder.RowCount(), 1);
    recorder.Take(Release(kA, 150));
    EXPECT_EQ(recorder.RowCount(), 3);

    const ButtonHeader done = recorder.Finished();
    EXPECT_EQ(done.ButtonSize, 8);
    // Continue mode (0x20) and kind 3 together: recording replaces the steps but keeps the click
    // mode.
    EXPECT_EQ(done.FunID, 0x23);
    EXPECT_EQ(done.BtnIndex, 3);
    EXPECT_EQ(Rows(done, 4), (std::vector<std::u16string>{u"A\u2193", u"00hr00min00.15sec", u"A\u2191",
                                                          u"00hr00min00.02sec"}));
}

TEST(SingleKeyRecording, StoppingWhileHeldReleasesTheKeyAfterTwentyMs) {
    MacroRecorder recorder(MakeButton(FunctionKind::KeybdSingle));
    recorder.Take(Press(kLShift));
    // The missing release is added to the returned button, so that the stored function does not
    // press a key without letting it go.
    const ButtonHeader done = recorder.Finished();
    EXPECT_EQ(recorder.RowCount(), 1) << "a stop leaves the recorder as it was";
    EXPECT_EQ(Rows(done, 4), (std::vector<std::u16string>{u"LShft\u2193", u"00hr00min00.02sec",
                                                          u"LShft\u2191", u"00hr00min00.02sec"}));
}

TEST(SingleKeyRecording, IgnoresOtherKeysAndEverythingAfterTheRelease) {
    MacroRecorder recorder(MakeButton(FunctionKind::KeybdSingle));
    recorder.Take(Release(kB));  // held before the recording began
    recorder.Take(Press(kA));
    recorder.Take(Press(kB));
    recorder.Take(Release(kB));
    // The stored delay is the 300 ms that this release carries; the ignored events of the other
    // key add nothing to it.
    recorder.Take(Release(kA, 300));
    recorder.Take(Press(kB));
    recorder.Take(Release(kB));
    const ButtonHeader done = recorder.Finished();
    ASSERT_EQ(StepsInUse(done), 2);
    EXPECT_EQ(done.Steps[0].UsageID, 0x04);
    EXPECT_EQ(DelayMs(done.Steps[0]), 300u);
}

TEST(MacroRecording, RecordsPressesAndReleasesWithTheDelaysBetweenThem) {
    MacroRecorder recorder(MakeButton(FunctionKind::KeybdMacro));
    recorder.Take(Release(kLShift, 900));  // no delay row before the first step
    // The 5 ms would be 0 in units of ten milliseconds; the delay stored for the step before is 20
    // ms instead.
    recorder.Take(Press(kA, 5));
    // 1234 ms is cut to 123 units, so the row reads 01.23 and the last 4 ms are lost.
    recorder.Take(Release(kA, 1234));
    EXPECT_EQ(recorder.RowCount(), 5);

    const ButtonHeader done = recorder.Finished();
    EXPECT_EQ(Rows(done, 6),
              (std::vector<std::u16string>{u"LShft\u2191", u"00hr00min00.02sec", u"A\u2193",
                                           u"00hr00min01.23sec", u"A\u2191", u"00hr00min00.02sec"}));
    EXPECT_EQ(done.ButtonSize, 12);
}

TEST(MacroRecording, StopsTakingEventsAfterSixteenSteps) {
    MacroRecorder recorder(MakeButton(FunctionKind::KeybdMacro));
    // Twelve rounds offer 24 events, of which the first 16 are taken. That makes 2 * 16 - 1 = 31
    // rows while recording.
    for (int i = 0; i < 12; ++i) {
        recorder.Take(Press(kA, 65535));
        recorder.Take(Release(kA, 65535));
    }
    EXPECT_EQ(recorder.RowCount(), 31);
    const ButtonHeader done = recorder.Finished();
    EXPECT_EQ(StepsInUse(done), 16);
    EXPECT_EQ(done.ButtonSize, 64);
    // 65535 ms is cut to 6553 units, which is 65530 ms.
    EXPECT_EQ(DelayMs(done.Steps[14]), 65530u) << "the longest delay the hook reports";
    EXPECT_EQ(DelayMs(done.Steps[15]), 20u);
    EXPECT_EQ(done.Steps[15].Usage & 0x80, 0) << "step 15 is the release of the eighth press";
}

TEST(MacroRecording, KeysWithoutUsageAndEmptyRecordingsStoreNothing) {
    MacroRecorder recorder(MakeButton(FunctionKind::KeybdMacro));
    // Neither key has a usage. Since a usage of 0 marks the end of the steps, such events must be
    // dropped whole instead of being stored.
    recorder.Take(Press(0x0C));  // Clr
    recorder.Take(Press(0x10));  // generic Shift
    EXPECT_EQ(recorder.RowCount(), 0);
    const ButtonHeader done = recorder.Finished();
    EXPECT_EQ(StepsInUse(done), 0);
    EXPECT_EQ(done.ButtonSize, 0);
}

TEST(MacroRecording, MouseFunctionsRecordNothing) {
    MacroRecorder recorder(MakeButton(FunctionKind::MouseSingle));
    recorder.Take(Press(kA));
    EXPECT_EQ(recorder.RowCount(), 0);
}

TEST(KeyEventMessage, ReadsTheHookMessage) {
    // The low part holds the virtual key and the upper 16 bits the milliseconds since the previous
    // event.
    const intptr_t lParam = intptr_t(0x41) | (intptr_t(150) << 16);
    // Windows sends a second pair of messages, 0x104 and 0x105, for keys pressed while Alt is
    // down, so both pairs must count as key events.
    for (uintptr_t down : {0x100u, 0x104u}) {
        const auto event = KeyEventFromMessage(down, lParam);
        ASSERT_TRUE(event);
        EXPECT_TRUE(event->press);
        EXPECT_EQ(event->virtualKey, 0x41);
        EXPECT_EQ(event->msSincePrevious, 150);
    }
    for (uintptr_t up : {0x101u, 0x105u}) EXPECT_FALSE(KeyEventFromMessage(up, lParam)->press);
    EXPECT_FALSE(KeyEventFromMessage(0x102, lParam)) << "character messages are not key events";
    // With the upper half full, the value is negative where intptr_t has 32 bits, so the time must
    // be taken as an unsigned 16-bit number to come out as 0xFFFF.
    EXPECT_EQ(KeyEventFromMessage(0x100, intptr_t(0xFFFF00A2))->msSincePrevious, 0xFFFF);
}

}  // namespace
