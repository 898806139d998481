// The mouse vmouse --from-report makes of a report's text: what a report of
// orvanectl holds is taken, anything else is refused with a reason and never
// taken for something it is not.
#include <gtest/gtest.h>

#include <sstream>

#include "ReportImport.h"

using namespace orvane;

namespace {

// Two digits make one byte, so each byte of the page is 0x77 and looking at the first one tells
// that the digits were read in pairs.
const std::string kPageHex(2 * kPageBytes, '7');

// Both arguments go into the JSON as they are, so a test can pass values of the wrong type, such
// as a quoted number.
std::string Report(const std::string& pages, const std::string& activeProfile = "2") {
    return R"({"mouse": {"model_ids": "1209:0001", "active_profile": )" + activeProfile + R"(, "pages": )" +
           pages + "}}";
}

TEST(ReportImport, TakesTheModelTheActiveProfileAndEveryPage) {
    std::istringstream text(Report(R"([{"page": 3, "bytes": ")" + kPageHex + R"("}])"));
    VirtualMouse mouse;
    std::string error;
    ASSERT_TRUE(ImportReportText(text, mouse, error)) << error;
    EXPECT_EQ(mouse.Ids().ids, (DeviceAddress{0x1209, 0x0001}));
    // The report counts profiles from 1 and the mouse from 0, so 2 becomes 1.
    EXPECT_EQ(mouse.ActiveProfile(), 1);
    ASSERT_EQ(mouse.Pages().size(), 1u);
    EXPECT_EQ(mouse.PageAt(3)[0], 0x77);
}

// The number 4294967296 is 2^32 and would become the valid page 0 if it were narrowed before the
// range check. Each refusal has to leave the mouse without pages.
TEST(ReportImport, RefusesPagesThatAreNone) {
    // Closes the page's object as well, so a case adds only the number before it.
    const std::string bytes = R"(, "bytes": ")" + kPageHex + R"("})";
    const struct {
        const char* what;
        std::string pages;
    } cases[] = {
        {"a number for a page", "[5]"},
        {"a list for a page", "[[0]]"},
        {"a text for a page", R"(["page"])"},
        {"a page number past 255", R"([{"page": 256)" + bytes + "]"},
        {"a page number that wraps to 0 in 32 bits", R"([{"page": 4294967296)" + bytes + "]"},
        {"a negative page number", R"([{"page": -1)" + bytes + "]"},
        {"bytes cut short", R"([{"page": 0, "bytes": "00"}])"},
    };
    for (const auto& c : cases) {
        std::istringstream text(Report(c.pages));
        VirtualMouse mouse;
        std::string error;
        // Starts as true so that an import that throws also fails the check for a refusal.
        bool taken = true;
        EXPECT_NO_THROW(taken = ImportReportText(text, mouse, error)) << c.what;
        EXPECT_FALSE(taken) << c.what;
        EXPECT_EQ(error, "a page of the report is not a page number and 512 bytes in hex") << c.what;
        EXPECT_TRUE(mouse.Pages().empty()) << c.what;
    }
}

// An unusable profile does not spoil the import: the pages are taken and the earlier profile
// stays. Narrowed, 257 would pass as 1 in 8 bits and 4294967298 as 2 in 32 bits.
TEST(ReportImport, KeepsTheActiveProfileForANumberThatIsNoProfile) {
    const std::string pages = R"([{"page": 0, "bytes": ")" + kPageHex + R"("}])";
    for (const char* active : {"0", "257", "-1", "4294967298", "\"2\"", "2.5"}) {
        std::istringstream text(Report(pages, active));
        VirtualMouse mouse;
        // Profile 4 is what neither of those narrowed numbers would give, so a wrong conversion
        // cannot go unnoticed.
        mouse.SetActiveProfile(4);
        std::string error;
        EXPECT_TRUE(ImportReportText(text, mouse, error)) << active << ": " << error;
        EXPECT_EQ(mouse.ActiveProfile(), 4) << active;
    }
}

}  // namespace
