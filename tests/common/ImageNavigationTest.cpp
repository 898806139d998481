/*
 * Pins down the byte layout of the profile image and of the description block. Sizes are computed
 * from the counts, and the pointers returned by the navigation functions are compared with offsets
 * worked out by hand, so a change in packing or record size shows up here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "OrvaneRecords.h"

using namespace orvane;

TEST(ImageNavigation, SizesFollowTheCounts) {
    EXPECT_EQ(ImageSize(0, 10), 15u) << "no profiles: header only";
    EXPECT_EQ(ImageSize(2, 0), 15u + 2 * 8u) << "no buttons: profile headers only";
    EXPECT_EQ(ImageSize(5, 10), 15u + 5 * (8u + 10 * 68u));
}

// With 7 buttons a profile takes 8 + 7 * 68 = 484 bytes, so profile 1 starts at 499 and the image
// ends at 1467. The last step, index 15, starts at 1463.
TEST(ImageNavigation, RecordsSitAtTheirOffsets) {
    std::vector<uint8_t> image(ImageSize(3, 7));
    uint8_t* base = image.data();
    EXPECT_EQ(reinterpret_cast<uint8_t*>(ProfileHeaderOf(base, 7, 0)) - base, 15);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(ButtonHeaderOf(base, 7, 0, 0)) - base, 23);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(ProfileHeaderOf(base, 7, 1)) - base, 15 + 8 + 7 * 68);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(StepOf(base, 7, 2, 6, 15)) - base,
              long(ImageSize(3, 7)) - 4) << "last step ends the image";
}

TEST(DescriptionBlock, ListsFollowTheFixedPartInOrder) {
    std::vector<uint8_t> block(DescriptionBlockSize(2, 1, 3));
    EXPECT_EQ(block.size(), 228u + 2 * 228u + 164u + 3 * 160u);
    auto* d = reinterpret_cast<DeviceDescription*>(block.data());
    d->InterfaceNum = 2;
    d->ComponentNum = 1;
    d->ButtonNum = 3;
    // The counts are set first because this call receives nothing but the block and needs them to
    // place the lists.
    PlaceDescriptionLists(block.data());
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Interfaces(*d)) - block.data(), 228);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Components(*d)) - block.data(), 228 + 2 * 228);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Buttons(*d)) - block.data(), 228 + 2 * 228 + 164);
}
