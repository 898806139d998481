// What other programs and files gave us, printed: control characters escaped,
// everything else as it came.
#include <gtest/gtest.h>

#include "PrintableText.h"

using namespace orvane;

TEST(PrintableText, EscapesControlCharactersOnly) {
    const struct {
        std::string text;
        std::string printed;
    } cases[] = {
        {"steam_app_730", "steam_app_730"},
        {"a\x1B]0;title\x07z", "a\\x1B]0;title\\x07z"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"tab\tline\nend\r\x7F", "tab\\x09line\\x0Aend\\x0D\\x7F"},
        // C1 controls in UTF-8 (here CSI), which terminals obey too
        {"x\xC2\x9B"
         "31m",
         "x\\xC2\\x9B31m"},
        // other letters, and a lone byte of a broken sequence, stay
        {"Gr\xC3\xB6\xC3\x9F"
         "e \xC2\xA0 \xC2",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xC2\xA0 \xC2"},
        {"back\\slash and 'quotes'", "back\\slash and 'quotes'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.printed) << c.printed;
    EXPECT_EQ(PrintableQuoted("a\x1B"), "'a\\x1B'");
}
