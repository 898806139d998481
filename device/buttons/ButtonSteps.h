// The steps of a button: up to 16 records, those in use before the first whose UsageID
// is 0. ButtonSize counts the bytes in use, four per step.
#pragma once

#include <cstdint>
#include <span>

#include "OrvaneRecords.h"

namespace orvane {

inline constexpr int kStepBytes = int(sizeof(UsageRecord));

// Usage bit 7 of a key or click step: pressed (make) when set, released (break) when
// clear. Keyboard-string steps use it for the case instead.
inline constexpr uint8_t kMakeBit = 0x80;

// The number of steps in use, 0-16.
int StepsInUse(const ButtonHeader& button);

// The steps in use; the view points into `button`.
std::span<const UsageRecord> StepsOf(const ButtonHeader& button);

// Replaces the steps with `steps` (the first 16 of them) and zero records after them,
// and sets ButtonSize from the steps now in use. BtnIndex, FunID and FunExt stay.
void WriteSteps(ButtonHeader& button, std::span<const UsageRecord> steps);

// ButtonSize for the steps the record holds now: four bytes per step in use.
uint8_t ButtonSizeOf(const ButtonHeader& button);

}  // namespace orvane
