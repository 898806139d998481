// The colours and command pictures that the rules dialog and the choosers it
// opens share, so that they look as one.
#pragma once

#include <QString>
#include <cstdint>

namespace orvane::rules_skin {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kSelectedText = 0xFFFF00;
inline const QString kCommandLit = QStringLiteral("/central/rules_01_03.png");
inline const QString kCommandResting = QStringLiteral("/central/rules_02_03.png");
inline const QString kNumberLit = QStringLiteral("/central/rules_01_05.png");
inline const QString kNumberResting = QStringLiteral("/central/rules_02_05.png");
constexpr int kNumberPitch = 28;  // from one profile's number button to the next

}  // namespace orvane::rules_skin
