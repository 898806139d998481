// Every prefix of an installed file, as a damaged copy of it would be: the load
// neither crashes nor reads outside its buffers, and gives the result of a
// malformed file (0, outputs untouched) until the prefix holds the whole root
// element, when it gives the full file's result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

constexpr uint16_t kWisp = 0x0003;

fs::path Installed(const std::string& relative) {
    return fs::path(std::getenv("ORVANE_PROGRAM_DIR")) / relative;
}

// Length of the shortest prefix that still holds the closing tag of the root.
size_t WholeRootLength(const std::string& text, const std::string& root) {
    const size_t close = text.rfind("</" + root + ">");
    EXPECT_NE(close, std::string::npos) << root;
    return close + root.size() + 3;
}

// Two description blocks hold the same texts and numbers; their list addresses
// point into each block itself and so always differ.
bool SameContent(std::vector<uint8_t> a, std::vector<uint8_t> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = offsetof(orvane::DeviceDescription, InterfaceList); i < sizeof(orvane::DeviceDescription); ++i) {
        a.at(i) = b.at(i) = 0;
    }
    return a == b;
}

void WritePrefix(const fs::path& path, const std::string& text, size_t length) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(length));
}

// The prefixes are many thousands of small files: they are written to memory
// where the system has a memory-backed folder, or the test would mostly wait
// for the disk.
struct MemoryBackedTemporaryFolder {
    MemoryBackedTemporaryFolder() {
        if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    }
};

class Truncation : public ::testing::Test, private MemoryBackedTemporaryFolder {
protected:
    void SetUp() override { fs::create_directories(folder); }
    BaseFolder base;
    fs::path folder = base.DeviceFolder(kVendor, kWisp);
};

TEST_F(Truncation, ProfileFilePrefixesLoadAsMalformedUntilTheRootCloses) {
    const std::string text = ReadText(Installed("Database/VID1209_PID0003/__default.xml"));
    const size_t whole = WholeRootLength(text, "PelmarProfile");
    const auto shape = Shape(3, 7);
    auto store = MakePelmar(kVendor, kWisp);

    WriteText(folder / "cut.xml", text);
    GuardedImage full(3, 7, 0x5A);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, full.Data(), u"cut.xml"), 1);

    const GuardedImage untouched(3, 7, 0x5A);
    for (size_t length = 0; length <= text.size(); ++length) {
        WritePrefix(folder / "cut.xml", text, length);
        GuardedImage image(3, 7, 0x5A);
        const int result = store->LoadPelmarProfile(&shape, image.Data(), u"cut.xml");
        ASSERT_TRUE(image.GuardIntact()) << length;
        if (length < whole) {
            ASSERT_EQ(result, 0) << length;
            ASSERT_TRUE(image.SameImageAs(untouched)) << length;
        } else {
            ASSERT_EQ(result, 1) << length;
            ASSERT_TRUE(image.SameImageAs(full)) << length;
        }
    }
}

TEST_F(Truncation, ProfileTemplatePrefixesSaveNothingUntilTheRootCloses) {
    const std::string text = ReadText(Installed("Database/VID1209_PID0003/__default.xml"));
    const size_t whole = WholeRootLength(text, "PelmarProfile");
    const auto shape = Shape(3, 7);
    auto store = MakePelmar(kVendor, kWisp);
    GuardedImage image(3, 7, 0x11);
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kWisp;

    // every 7th prefix and the last ones: a save is slower than a load
    for (size_t length = 0; length <= text.size(); length += length + 64 < whole ? 7 : 1) {
        WritePrefix(folder / "__default.xml", text, length);
        fs::remove(folder / "out.xml");
        const int result = store->SavePelmarProfile(&shape, image.Data(), u"out.xml");
        ASSERT_EQ(result, length < whole ? 0 : 1) << length;
        ASSERT_EQ(fs::exists(folder / "out.xml"), length >= whole) << length;
    }
}

TEST_F(Truncation, DescriptionPrefixesLeaveTheBufferUntilTheRootCloses) {
    const std::string text = ReadText(Installed("Database/VID1209_PID0003/__DeviceInfo.xml"));
    const size_t whole = WholeRootLength(text, "Model");
    auto store = MakePelmar(kVendor, kWisp);

    // the manager's second call: a block sized from the whole file's counts
    WriteText(folder / "__DeviceInfo.xml", text);
    orvane::DeviceDescription counts{};
    ASSERT_EQ(store->LoadDeviceInfo(&counts, sizeof counts), 1);
    const size_t blockSize = orvane::DescriptionBlockSize(counts.InterfaceNum, counts.ComponentNum, counts.ButtonNum);
    auto freshBlock = [&] {
        std::vector<uint8_t> block(blockSize, 0);
        std::memcpy(block.data(), &counts, sizeof counts);
        orvane::PlaceDescriptionLists(block.data());
        return block;
    };
    std::vector<uint8_t> fullBlock = freshBlock();
    ASSERT_EQ(store->LoadDeviceInfo(reinterpret_cast<orvane::DeviceDescription*>(fullBlock.data()), int(blockSize)), 1);

    for (size_t length = 0; length <= text.size(); ++length) {
        WritePrefix(folder / "__DeviceInfo.xml", text, length);
        const bool loads = length >= whole;

        std::vector<uint8_t> fixed(sizeof(orvane::DeviceDescription), 0);
        ASSERT_EQ(store->LoadDeviceInfo(reinterpret_cast<orvane::DeviceDescription*>(fixed.data()), int(fixed.size())),
                  loads ? 1 : 0)
            << length;
        if (!loads) {
            ASSERT_EQ(fixed, std::vector<uint8_t>(fixed.size(), 0)) << length;
        }

        std::vector<uint8_t> block = freshBlock();
        ASSERT_EQ(store->LoadDeviceInfo(reinterpret_cast<orvane::DeviceDescription*>(block.data()), int(blockSize)),
                  loads ? 1 : 0)
            << length;
        ASSERT_TRUE(SameContent(block, loads ? fullBlock : freshBlock())) << length;
    }
}

TEST_F(Truncation, StringFilePrefixesFindNothingUntilTheRootCloses) {
    const std::string text = ReadText(Installed("String/English/gPelmarCenter.xml"));
    const size_t whole = WholeRootLength(text, "Strings");
    WriteText(base.Path() / "String/Cut/gPelmarCenter.xml", text);
    const size_t lastKey = text.rfind("id=\"Str_");
    const std::string last = text.substr(lastKey + 4, text.find('"', lastKey + 4) - lastKey - 4);

    for (size_t length = 0; length <= text.size(); ++length) {
        WritePrefix(base.Path() / "String/Cut/gPelmarCenter.xml", text, length);
        auto strings = MakeXml(u"String/Cut/gPelmarCenter.xml");
        ASSERT_NE(strings, nullptr);
        for (const std::string& key : {std::string("Str_OK"), last}) {
            char16_t out[256];
            std::fill(std::begin(out), std::end(out), u'#');
            const int found = strings->GetResourceString(Wide(key).c_str(), out, 256);
            if (length < whole) {
                ASSERT_EQ(found, 0) << length << " " << key;
                ASSERT_EQ(out[0], u'#') << length;
            } else {
                ASSERT_EQ(found, 1) << length << " " << key;
                ASSERT_NE(out[0], u'\0') << key;
            }
        }
    }
}

}  // namespace
