/*
 * Converts a step's delay between its stored form, the editor's four fields and a line of text.
 * Reading goes through SplitDelay and writing through SetDelayMs, with the 20 ms minimum applied
 * before storing.
 */
#include "DelayFields.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// Indexed by DelayField, so the order must follow that enum.
constexpr std::array<uint32_t, 4> kFieldMaxima{20, 59, 59, 99};

// At least two digits, zero-padded.
std::u16string TwoDigits(uint32_t value) {
    std::u16string digits;
    // Runs at least once, so 0 yields a digit and is padded to 00; 123 keeps all three digits.
    do {
        digits.insert(digits.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    if (digits.size() < 2) digits.insert(digits.begin(), u'0');
    return digits;
}

}  // namespace

uint32_t DelayFieldMaximum(DelayField field) { return kFieldMaxima[size_t(field)]; }

DelayFields DelayFieldsOf(const UsageRecord& step) {
    const DelayParts parts = SplitDelay(step);
    return {parts.hours, parts.minutes, parts.seconds, parts.milliseconds / 10};
}

bool SetDelayFromFields(UsageRecord& step, const DelayFields& fields) {
    // Summed in 64 bits because 1194 hours in milliseconds already exceed 32 bits.
    const uint64_t ms = uint64_t(fields.hours) * 3600000 + uint64_t(fields.minutes) * 60000 +
                        uint64_t(fields.seconds) * 1000 + uint64_t(fields.hundredths) * 10;
    SetDelayMs(step, uint32_t(std::clamp<uint64_t>(ms, kShortestDelayMs, kLongestDelayMs)));
    // Tests the sum before clamping: one hundredth is 10 ms, stored as 20, and returns true.
    return ms < kShortestDelayMs;
}

void SetMeasuredDelay(UsageRecord& step, uint32_t ms) { SetDelayMs(step, std::max(ms, kShortestDelayMs)); }

std::u16string DelayText(const UsageRecord& step, const DelayUnits& units) {
    const DelayParts parts = SplitDelay(step);
    std::u16string text = TwoDigits(parts.hours);
    text += units.hour;
    text += TwoDigits(parts.minutes);
    text += units.minute;
    text += TwoDigits(parts.seconds);
    text += u'.';
    text += TwoDigits(parts.milliseconds / 10);
    text += units.second;
    return text;
}

}  // namespace orvane
