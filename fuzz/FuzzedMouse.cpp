/*
 * Feed points file-wide state at the caller's bytes without copying them, and each get-report call
 * then moves that cursor on.
 */
#include "FuzzedMouse.h"

#include <cstring>

namespace orvane::fuzz {

namespace {

const uint8_t* g_answers = nullptr;
size_t g_left = 0;

extern "C" int AnswerExist(uint16_t, uint16_t, uint8_t*) { return 1; }
extern "C" int AnswerSet(uint16_t, uint16_t, uint8_t*) { return 1; }
extern "C" int AnswerGet(uint16_t, uint16_t, uint8_t* report) {
    if (g_left < 8) return 0;
    const uint8_t* answer = g_answers;
    g_answers += 8;
    g_left -= 8;
    // A failed call still uses up its 8 bytes: 20 bytes give two answers, and the last 4 go
    // unread.
    if (answer[0] & 1) return 0;
    std::memcpy(report + 1, answer + 1, 7);
    return 1;
}

}  // namespace

void FuzzedMouse::Feed(const uint8_t* data, size_t size) {
    g_answers = data;
    g_left = size;
}

HidEntryPoints FuzzedMouse::EntryPoints() { return {AnswerExist, AnswerSet, AnswerGet}; }

}  // namespace orvane::fuzz
