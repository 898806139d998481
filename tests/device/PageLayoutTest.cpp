/*
 * Checks how profiles and buttons are spread over the pages sent to the mouse, and the checksum
 * each page carries. Page 0 holds the headers, and every profile then has a fixed number of pages
 * with up to seven buttons each. A button page starts with a segment of button headers, followed
 * by one 64-byte segment of steps per button. The tests cover the checksum's weights, the page
 * arithmetic, a round trip through Build and Unpack, and the detection of changed pages.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "OrvaneRecords.h"
#include "PageLayout.h"

using namespace orvane;

namespace {

using Page = std::array<uint8_t, kPageBytes>;

TEST(PageChecksum, WeightsRunFromOneTo255AndStartOver) {
    Page page{};
    EXPECT_EQ(StoredPageChecksum(page.data(), 1), 0) << "all-zero button page";
    page[255] = 1;
    EXPECT_EQ(StoredPageChecksum(page.data(), 1), 1) << "byte 255 has weight 1 again";
    page[255] = 0;
    page[254] = 2;
    EXPECT_EQ(StoredPageChecksum(page.data(), 1), 510) << "byte 254 has weight 255";
    page.fill(0xFF);
    uint32_t sum = 0;
    // Byte t has weight t % 255 + 1. The expected sum is built in 32 bits and cut to 16
    // afterwards, as the checksum itself wraps.
    for (int t = 0; t < kPageBytes; ++t) sum += 0xFF * (t % 255 + 1);
    EXPECT_EQ(PageChecksum(page.data(), 0), uint16_t(sum)) << "wraps modulo 65536";
}

TEST(PageChecksum, HeaderPageStartsAt64AndSkipsTheDeviceHeader) {
    Page page{};
    // Weights count from byte 64 here, so byte 64 has weight 1 and byte 64 + 255 has weight 1
    // again, which gives 3 + 1 = 4. The bytes changed below lie ahead of the start and have no
    // influence.
    page[64] = 3;
    page[64 + 255] = 1;
    const uint16_t sum = StoredPageChecksum(page.data(), 0);
    EXPECT_EQ(sum, 3 + 1);
    for (int i = 0; i < 62; ++i) page[size_t(i)] = uint8_t(i + 1);
    EXPECT_EQ(StoredPageChecksum(page.data(), 0), sum);
}

TEST(PageChecksum, ButtonPageChecksumIgnoresItsOwnField) {
    Page page{};
    page[0] = 9;
    page[100] = 4;
    const uint16_t sum = StoredPageChecksum(page.data(), 3);
    // Bytes 62 and 63 hold the checksum itself, low byte first. They are left out of the sum, so
    // it can be verified on a page that already carries it.
    page[62] = 0xAB;
    page[63] = 0xCD;
    EXPECT_EQ(StoredPageChecksum(page.data(), 3), sum);
}

struct LayoutCase {
    int buttonNum, pageNum;
    std::vector<int> segmentsOfProfilePages;  // per page j of a profile
    std::vector<int> firstButtons;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

// With 10 buttons the second page holds the 3 left over and needs 1 + 3 = 4 segments. With 7
// buttons on two pages the second has no button and keeps its header segment alone. With 16
// buttons, 9 remain after the first page, but the second still stops at 8 segments.
TEST_P(Layout, ButtonsFillPagesSevenAtATime) {
    const LayoutCase& c = GetParam();
    const PageLayout layout(3, c.pageNum, c.buttonNum);
    EXPECT_EQ(layout.PageCount(), 3 * c.pageNum + 1);
    EXPECT_EQ(layout.SegmentsOf(0), 2);
    for (int p = 0; p < 3; ++p) {
        for (int j = 0; j < c.pageNum; ++j) {
            // Page 0 comes before the profiles, hence the 1. For two pages per profile, p = 2 and
            // j = 1 give page 6, the last of seven.
            const int k = 1 + p * c.pageNum + j;
            EXPECT_EQ(layout.ProfileOf(k), p);
            EXPECT_EQ(layout.SegmentsOf(k), c.segmentsOfProfilePages[size_t(j)]) << "page " << k;
            EXPECT_EQ(layout.FirstButtonOf(k), c.firstButtons[size_t(j)]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, Layout,
                         testing::Values(LayoutCase{10, 2, {8, 4}, {0, 7}}, LayoutCase{7, 2, {8, 1}, {0, 7}},
                                         LayoutCase{7, 1, {8}, {0}}, LayoutCase{16, 2, {8, 8}, {0, 7}}));

TEST(Layout, PagesCarryTheirRecordsAndReadBackIntoAnEmptyImage) {
    const int profiles = 2, pages = 2, buttons = 10;
    const PageLayout layout(profiles, pages, buttons);
    std::vector<uint8_t> image(ImageSize(profiles, buttons));
    // Since 13 is odd, the pattern repeats only after 256 bytes, so a record copied from a
    // neighbouring place would show up as a difference.
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 13 + 1);

    Page page;
    layout.Build(image.data(), 4, page.data());  // profile 1, buttons 7-9
    const ButtonHeader* button8 = ButtonHeaderOf(image.data(), buttons, 1, 8);
    EXPECT_EQ(0, std::memcmp(&page[4], button8, 4)) << "header of the page's second button at bytes 4-7";
    EXPECT_EQ(0, std::memcmp(&page[128], button8->Steps, 64)) << "its steps in segment 2";
    // Three headers of 4 bytes end at byte 12, and three segments of steps after the header
    // segment end at 64 * 4 = 256. The space behind both must be zero and not left over from the
    // page buffer.
    EXPECT_TRUE(std::all_of(page.begin() + 12, page.begin() + 62, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(page.begin() + 256, page.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(page[62] | page[63] << 8, StoredPageChecksum(page.data(), 4));

    std::vector<uint8_t> back(image.size());
    // The device header is copied in advance, so the comparison at the end shows that the rest of
    // the image comes back through the pages.
    std::memcpy(back.data(), image.data(), sizeof(DeviceHeader));
    for (int k = 0; k < layout.PageCount(); ++k) {
        layout.Build(image.data(), k, page.data());
        layout.Unpack(page.data(), k, back.data());
    }
    EXPECT_EQ(back, image);
}

TEST(Layout, ChangesFlagOnlyThePageHoldingThem) {
    const PageLayout layout(2, 2, 10);
    std::vector<uint8_t> a(ImageSize(2, 10)), b;
    // Captures a and b by reference, so each call compares their current contents. Resetting b to
    // a before every edit keeps one change from showing up in the next check.
    auto changedPages = [&] {
        std::vector<int> pages;
        for (int k = 0; k < layout.PageCount(); ++k)
            if (layout.Differs(a.data(), b.data(), k)) pages.push_back(k);
        return pages;
    };
    b = a;
    EXPECT_EQ(changedPages(), std::vector<int>{});
    ButtonHeaderOf(b.data(), 10, 0, 8)->Steps[15].MiniSec = 1;
    EXPECT_EQ(changedPages(), std::vector<int>{2}) << "button 8 lives on the second page of profile 0";
    b = a;
    ButtonHeaderOf(b.data(), 10, 0, 2)->FunExt = 1;
    EXPECT_EQ(changedPages(), std::vector<int>{1});
    b = a;
    // Button 9 of profile 1 is on that profile's second page: 1 + 1 * 2 + 1 = 4. Profile headers
    // and the device header, changed further down, both belong to page 0.
    ButtonHeaderOf(b.data(), 10, 1, 9)->BtnIndex = 1;
    EXPECT_EQ(changedPages(), std::vector<int>{4});
    b = a;
    ProfileHeaderOf(b.data(), 10, 1)->Y_Rate = 8;
    EXPECT_EQ(changedPages(), std::vector<int>{0});
    b = a;
    DeviceHeaderOf(b.data())->Dummy[5] = 1;
    EXPECT_EQ(changedPages(), std::vector<int>{0});
}

}  // namespace
