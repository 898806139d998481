// Profiles another program wrote into the working file while the window was
// open come into the image before it writes, unless the user edited them too.
#include <gtest/gtest.h>

#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "OutsideWrites.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// The record is made from the fake's files, and a test plays the other program by changing the
// stored working file while the record keeps its own image. Since files is declared before record,
// it outlives it.
class OutsideWritesTest : public testing::Test {
protected:
    void SetUp() override {
        files.model = {5, 2, 10};
        // The file is in place before Create, so the record starts out equal to it and later
        // differences come from the test alone.
        files.images[u"__working.xml"] = PatternImage(files.model, 1);
        record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
    }
    uint8_t* Profile(std::vector<uint8_t>& image, int p) {
        // The pointer goes into the image's own storage, so it is fetched anew for each access and
        // not kept while an image may be replaced.
        return reinterpret_cast<uint8_t*>(ProfileHeaderOf(image.data(), 10, p));
    }
    // Another program writes profile p of the working file.
    void WrittenOutside(int p, uint8_t rate) {
        Profile(files.images[u"__working.xml"], p)[3] = rate;  // X_Rate
    }

    FakePelmar::Files files;
    std::unique_ptr<DeviceRecord> record;
};

TEST_F(OutsideWritesTest, AProfileLeftAsItWasTakesTheOtherProgramsWrite) {
    // Two different profiles change, one on each side, so neither change can stand in the other's
    // way.
    Profile(record->Image, 0)[3] = 33;  // the user's own edit of profile 1
    WrittenOutside(4, 44);
    const OutsideWrites outside = TakeOutsideWrites(*record);
    EXPECT_EQ(outside.taken, std::vector<int>{4});
    EXPECT_TRUE(outside.conflicting.empty());
    EXPECT_EQ(Profile(record->Image, 4)[3], 44) << "profile 5 shows what the mouse holds now";
    EXPECT_EQ(Profile(record->Image, 0)[3], 33) << "the user's edit stays";
    EXPECT_TRUE(TakeOutsideWrites(*record).taken.empty()) << "known from then on";
}

TEST_F(OutsideWritesTest, AProfileEditedOnBothSidesKeepsTheUsersUntilTheyChoose) {
    Profile(record->Image, 4)[3] = 33;
    WrittenOutside(4, 44);
    const OutsideWrites outside = TakeOutsideWrites(*record);
    EXPECT_EQ(outside.conflicting, std::vector<int>{4});
    EXPECT_EQ(Profile(record->Image, 4)[3], 33);
    // Reporting a conflict does not settle it: the same answer comes back until TakeWorkingProfile
    // or KeepOwnProfile is called for that profile.
    EXPECT_EQ(TakeOutsideWrites(*record).conflicting, std::vector<int>{4}) << "asked until settled";
    TakeWorkingProfile(*record, 4);
    EXPECT_EQ(Profile(record->Image, 4)[3], 44);
    EXPECT_TRUE(TakeOutsideWrites(*record).conflicting.empty());
}

TEST_F(OutsideWritesTest, KeptEditsAreNotAskedForAgain) {
    Profile(record->Image, 4)[3] = 33;
    WrittenOutside(4, 44);
    ASSERT_EQ(TakeOutsideWrites(*record).conflicting, std::vector<int>{4});
    // Keeping settles the conflict without touching either side: the image stays at 33 and the
    // file at 44, yet that difference is reported neither as taken nor as conflicting.
    KeepOwnProfile(*record, 4);
    const OutsideWrites again = TakeOutsideWrites(*record);
    EXPECT_TRUE(again.conflicting.empty());
    EXPECT_TRUE(again.taken.empty());
    EXPECT_EQ(Profile(record->Image, 4)[3], 33);
}

TEST_F(OutsideWritesTest, ADamagedWorkingFileIsNoOutsideWrite) {
    // what the store reads of a damaged file: zeros
    files.images[u"__working.xml"].assign(files.images[u"__working.xml"].size(), 0);
    files.damaged[u"__working.xml"] = "it is empty";
    record->DiscardReferenceImage();
    const std::vector<uint8_t> before = record->Image;
    const OutsideWrites outside = TakeOutsideWrites(*record);
    EXPECT_TRUE(outside.taken.empty());
    EXPECT_TRUE(outside.conflicting.empty());
    EXPECT_EQ(record->Image, before) << "no profile of the window becomes zeros";
}

TEST_F(OutsideWritesTest, OwnSavesAreNoOutsideWrites) {
    // The edit goes into the image first and then through SaveProfile, so file and image agree on
    // 12 when they are compared.
    Profile(record->Image, 2)[3] = 12;
    ASSERT_TRUE(record->SaveProfile(kWorkingFile));
    record->DiscardReferenceImage();
    const OutsideWrites outside = TakeOutsideWrites(*record);
    EXPECT_TRUE(outside.taken.empty());
    EXPECT_TRUE(outside.conflicting.empty());
}

}  // namespace
