// A step's delay as the macro editor shows and edits it: four fields for hours,
// minutes, seconds and hundredths, and one line of text. The delay itself is stored
// with DelayMs / SetDelayMs (OrvaneRecords.h), in whole 10 ms units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "OrvaneRecords.h"

namespace orvane {

// No step waits less than this before the next one.
inline constexpr uint32_t kShortestDelayMs = 20;

enum class DelayField { Hours, Minutes, Seconds, Hundredths };

struct DelayFields {
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    uint32_t hundredths = 0;
};

// The largest value a field takes (20, 59, 59, 99); the editor replaces a larger entry
// with it.
uint32_t DelayFieldMaximum(DelayField field);

// The fields showing a step's delay.
DelayFields DelayFieldsOf(const UsageRecord& step);

// Stores the delay the fields give into `step`, keeping its make bit. A delay below
// 20 ms is stored as 20 ms and the function returns true: the hundredths field must
// then show 2. A delay beyond the longest the step holds is stored as the longest.
bool SetDelayFromFields(UsageRecord& step, const DelayFields& fields);

// Stores a delay measured between two key events: below 20 ms it is raised to 20 ms,
// and the last digit of the milliseconds is dropped.
void SetMeasuredDelay(UsageRecord& step, uint32_t ms);

// Unit texts of a delay row: "Str_LittleHR", "Str_LittleMin" and "Str_LittleSec" from
// the string reader, or these when there is none.
struct DelayUnits {
    std::u16string_view hour = u"hr";
    std::u16string_view minute = u"min";
    std::u16string_view second = u"sec";
};

// The delay row of a step, "00hr00min00.15sec" for 150 ms.
std::u16string DelayText(const UsageRecord& step, const DelayUnits& units = {});

}  // namespace orvane
