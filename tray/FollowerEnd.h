// How a follower that the launcher started ended, as its last line on standard
// error tells: what the desktop lacks, when the follower named it by its word,
// and the follower's own words (English).
#pragma once

#include <QString>
#include <array>

#include "FocusProblem.h"

namespace orvane {

struct FollowerEnd {
    FocusLack lack = FocusLack::Other;
    QString words;

    // From the follower's last line ("orvanectl: [no-display] no desktop session ...").
    static FollowerEnd FromLastLine(const QString& line);
};

// Each lack the follower names, with the key of its text in the string files.
struct FocusLackText {
    FocusLack lack;
    const char16_t* key;
};
extern const std::array<FocusLackText, 12> kFocusLackTexts;

// The key of the text that names `lack` in the user's language; empty for Other.
QString FocusLackKey(FocusLack lack);

}  // namespace orvane
