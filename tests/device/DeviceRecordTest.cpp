/*
 * Creates device records over a fake store and checks what they read, keep and give back. The
 * Files structure works both ways: a test fills in its images and model before Create, which reads
 * them at once, and afterwards finds in it what the record asked for or saved. Further tests cover
 * the table that owns the records and the address shared between threads, where a switch must be
 * seen whole and a download must hold its claim alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DeviceRecord.h"
#include "DeviceTable.h"
#include "FakePelmar.h"

using namespace orvane;
using namespace orvane::test;

namespace {

TEST(DeviceRecord, CreationReadsTheDescriptionTwiceAndTheWorkingFile) {
    FakePelmar::Files files;
    files.images[u"__working.xml"] = PatternImage(files.model, 5);
    const auto record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});

    // The block has lists of variable length, so its full size is known only after the fixed 228
    // bytes with their counts are read. The second request then asks for everything.
    EXPECT_EQ(files.deviceInfoSizes, (std::vector<int>{228, int(DescriptionBlockSize(1, 1, 10))}))
        << "fixed part, then the full block";
    EXPECT_EQ(record->ProfileNum(), 5);
    EXPECT_EQ(record->ButtonNum(), 10);
    EXPECT_EQ(record->PageCount, 11);
    EXPECT_EQ(record->ChangeFlags.size(), 11u);
    EXPECT_EQ(record->Image, files.images[u"__working.xml"]);
    EXPECT_EQ(files.reads, std::vector<std::u16string>{u"__working.xml"})
        << "the working file is judged and loaded from one reading";
    EXPECT_EQ(record->DeviceID.Get(), (DeviceAddress{0x1209, 0x0001}));
    EXPECT_EQ(record->LoaderVendorID, 0x1209);
    EXPECT_EQ(record->LoaderProductID, 0x0002);
    EXPECT_FALSE(record->ReferenceImage);
    const uint8_t* block = record->DescriptionBlock();
    // The button list starts 620 bytes into the block (228 + 228 + 164). The check compares
    // addresses, so a list copied elsewhere would fail.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(Buttons(record->Description())), block + 228 + 228 + 164);
    EXPECT_EQ(std::u16string(Buttons(record->Description())[9].Type), u"Mouse") << "lists filled in place";
}

// Without a store the record still has its address and a header to work with, so callers need not
// handle a null record.
TEST(DeviceRecord, WithoutStoreOrWithADamagedDescriptionTheImageIsHeaderOnly) {
    const auto noStore = DeviceRecord::Create(nullptr, 0x1209, 0x0001, {});
    EXPECT_EQ(noStore->ProfileNum(), 0);
    EXPECT_EQ(noStore->Image.size(), sizeof(DeviceHeader));
    EXPECT_EQ(noStore->PageCount, 1);
    EXPECT_TRUE(noStore->DeviceID.Present());
    EXPECT_FALSE(noStore->LoadProfile(u"__working.xml"));

    // Each model has a count that is negative or far too large. The record must then drop the
    // whole description instead of keeping the counts that look plausible.
    for (const FakePelmar::Model damaged :
         {FakePelmar::Model{-1, 2, 10}, FakePelmar::Model{5, 2, 100000}, FakePelmar::Model{200, 200, 7}}) {
        FakePelmar::Files files;
        files.model = damaged;
        const auto record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
        EXPECT_EQ(record->ProfileNum(), 0);
        EXPECT_EQ(record->ButtonNum(), 0);
        EXPECT_EQ(record->PageCount, 1);
        EXPECT_EQ(record->Description().ProfileNum, 0) << "nothing of it is kept";
    }
}

TEST(DeviceRecord, ReferenceImageFollowsTheWorkingFile) {
    FakePelmar::Files files;
    files.images[u"__working.xml"] = PatternImage(files.model, 5);
    const auto record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
    record->EnsureReferenceImage();
    ASSERT_TRUE(record->ReferenceImage);
    EXPECT_EQ(*record->ReferenceImage, files.images[u"__working.xml"]);

    // One flipped bit makes image and reference differ. Saving it changes the stored file too, so
    // the reference can match the image again only by being read anew, and that takes a discard
    // first.
    record->Image[100] ^= 1;
    ASSERT_TRUE(record->SaveProfile(u"__working.xml"));
    record->EnsureReferenceImage();
    EXPECT_NE(*record->ReferenceImage, record->Image) << "kept until discarded";
    record->DiscardReferenceImage();
    record->EnsureReferenceImage();
    EXPECT_EQ(*record->ReferenceImage, record->Image);
}

TEST(DeviceTable, ReleaseDeletesEveryStoreObject) {
    FakePelmar::Files files;
    DeviceTable table;
    table.Put(0, DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {}));
    EXPECT_NE(table.At(0), nullptr);
    // Indexes 16 and -1 give null and not a crash, so a caller may test the result instead of the
    // index.
    EXPECT_EQ(table.At(16), nullptr);
    EXPECT_EQ(table.At(-1), nullptr);
    table.ReleaseAll();
    EXPECT_TRUE(files.deleted);
    EXPECT_EQ(table.At(0), nullptr);
}

// The two addresses differ in both halves, so a mix such as 1209:DF11 equals neither and is
// counted as torn. An empty answer counts as well, which is why an address is set before the
// thread starts.
TEST(DeviceId, ReadersNeverSeeHalfASwitch) {
    DeviceId id;
    const DeviceAddress mouse{0x1209, 0x0001}, loader{0x0483, 0xDF11};
    id.Set(mouse);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        for (int i = 0; i < 200000; ++i) id.Set(i % 2 ? loader : mouse);
        stop = true;
    });
    int torn = 0;
    // The reader runs for as long as the worker switches. Failures are counted and checked once
    // after the join.
    while (!stop) {
        const auto seen = id.Get();
        torn += !seen || (*seen != mouse && *seen != loader);
    }
    worker.join();
    EXPECT_EQ(torn, 0);
}

// The claim is taken by the first caller and refused to the next until FinishDownload gives it
// back.
TEST(DeviceId, OnlyOneDownloadRunsAtATime) {
    DeviceId id;
    EXPECT_TRUE(id.TryStartDownload());
    EXPECT_FALSE(id.TryStartDownload());
    EXPECT_TRUE(id.DownloadRunning());
    id.FinishDownload();
    EXPECT_TRUE(id.TryStartDownload());
}

}  // namespace
