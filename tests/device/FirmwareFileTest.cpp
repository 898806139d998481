/*
 * Feeds S-record text to the firmware parser and checks what it leaves in a FirmwareImage: the
 * bytes, the map of used blocks, the checksum range and the result code. Most cases build their
 * text from Header and Record, pass it through Parse, and then inspect the image with UsedBlocks
 * and SumOf. The header's address starts the checksum range and the end record's address closes
 * it, which is where the balancing byte goes. The last cases go through LoadFirmwareFile with real
 * paths.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "FirmwareFile.h"
#include "SRecordText.h"

namespace orvane {
namespace {

const std::u16string kModel = u"Orvane Talon";
// The 12 characters of kModel, two hex digits each, so 24 digits in the form a header record
// carries them.
const std::string kModelHex = "4F7276616E652054616C6F6E";

using test::Header;
using test::Hex;
using test::Record;

std::vector<uint8_t> Counting(size_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Runs the parser on text held in a temporary stream. The rewind is needed because writing leaves
// the position at the end, where the parser would find nothing to read.
int Parse(const std::string& text, FirmwareImage& image) {
    std::FILE* file = std::tmpfile();
    std::fputs(text.c_str(), file);
    std::rewind(file);
    return ParseFirmwareFile(image, file, kModel);
}

std::vector<int> UsedBlocks(const FirmwareImage& image) {
    std::vector<int> used;
    for (size_t b = 0; b < kFirmwareBlocks; ++b)
        if (image.blockMap[b] != 0) used.push_back(int(b));
    return used;
}

// Adds the bytes from one address to another, both ends included, and keeps the low 8 bits. With
// the checksum byte inside the range the tests expect 0xAA.
unsigned SumOf(const FirmwareImage& image, int from, int to) {
    unsigned sum = 0;
    for (int a = from; a <= to; ++a) sum += image.bytes[size_t(a)];
    return sum & 0xFF;
}

// U+0394 renders as 394 and A as 41, together 39441. Two characters allow 2 x 2 = 4 digits, which
// leaves 3944.
TEST(FirmwareFileTest, ModelTextRendersEveryCharacterInHex) {
    EXPECT_EQ(FirmwareModelText(kModel), kModelHex);
    // a character above 0xFF renders with more digits; only 2 x length are compared
    EXPECT_EQ(FirmwareModelText(u"\u0394A"), "3944");
}

TEST(FirmwareFileTest, OneRecordFillsOneBlockAndTheChecksumByte) {
    FirmwareImage image;
    const auto data = Counting(16, 0x10);
    ASSERT_EQ(Parse(Header(0x0100, kModelHex) + Record('1', 0x0100, data) + Record('9', 0x0110, {}), image),
              kFirmwareRead);
    // A block is 64 bytes, so 0x100 / 64 = 4. The checksum byte at 0x110 falls in the same block
    // and adds no other.
    EXPECT_EQ(UsedBlocks(image), std::vector<int>{4});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(image.bytes[size_t(0x100 + i)], data[size_t(i)]);
    // The data 0x10 to 0x1F adds up to 0x178, low byte 0x78, so the byte stored at 0x110 must be
    // 0xAA - 0x78 = 0x32.
    EXPECT_EQ(SumOf(image, 0x100, 0x110), 0xAAu);
    // Addresses of a used block that no record filled keep the 0xFF of a fresh image, here up to
    // the end of block 4 at 0x13F.
    for (size_t a = 0x111; a < 0x140; ++a) ASSERT_EQ(image.bytes[a], 0xFF) << a;
    EXPECT_EQ(image.checksumStart, 0x100);
    EXPECT_EQ(image.checksumPosition, 0x110);
}

// The header has to begin with the model name. Hex digits match in either case, but the text they
// spell does not: 4E in place of 6E makes the final letter a capital and is refused.
TEST(FirmwareFileTest, ModelCheck) {
    struct Case {
        std::string payload;
        int outcome;
    };
    const Case cases[] = {
        {kModelHex, kFirmwareRead},
        {kModelHex + "2056312E30", kFirmwareRead},        // name followed by a version
        {"4f7276616e652054616c6f6e", kFirmwareRead},      // lower-case digits
        {kModelHex.substr(0, 22), kFirmwareFormatError},  // one character short
        {"4F7276616E652054616C6F4E", kFirmwareFormatError},
        {"", kFirmwareFormatError},
    };
    for (const Case& c : cases) {
        FirmwareImage image;
        EXPECT_EQ(Parse(Header(0, c.payload) + Record('1', 0, {1, 2}) + Record('9', 2, {}), image), c.outcome)
            << c.payload;
    }
}

TEST(FirmwareFileTest, RefusedHeaderStopsBeforeLaterRecords) {
    FirmwareImage image;
    EXPECT_EQ(Parse(Header(0, "4142") + Record('1', 0x40, {1}), image), kFirmwareFormatError);
    // 0xFF is the untouched state, so the data record after the refused header was not stored.
    EXPECT_EQ(image.bytes[0x40], 0xFF);
}

// The address 02AB and the data bytes CA to D1 all contain letter digits, so both fields depend on
// the case handling. The S that starts a record stays a capital in both texts.
TEST(FirmwareFileTest, LowerCaseDigitsReadAsUpperCase) {
    const std::string upper =
        Header(0x0200, kModelHex) + Record('1', 0x02AB, Counting(8, 0xCA)) + Record('9', 0x02B3, {});
    std::string lower = upper;
    for (char& c : lower)
        if (c != 'S') c = char(std::tolower(static_cast<unsigned char>(c)));
    FirmwareImage a, b;
    ASSERT_EQ(Parse(upper, a), kFirmwareRead);
    ASSERT_EQ(Parse(lower, b), kFirmwareRead);
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(a.blockMap, b.blockMap);
    EXPECT_EQ(b.bytes[0x2AB], 0xCA);
    EXPECT_EQ(b.checksumPosition, 0x2B3);
}

// A count of 3 covers two address bytes and the checksum, which leaves no data, and a count of 2
// is shorter still. Records of type 5 and 2, an empty line and a lone S are passed over without an
// error, and reading goes on to the one real data byte at 0x400, block 16.
TEST(FirmwareFileTest, ShortRecordsAndUnknownTypesStoreNothing) {
    FirmwareImage image;
    const std::string text = Header(0x10, kModelHex) + "S1030400F8\n" + "S10204\n" + Record('5', 0x0001, {}) +
                             Record('2', 0x0800, {0, 1}) + "\n" + "S\n" + Record('1', 0x0400, {0x42}) +
                             Record('9', 0x0020, {});
    ASSERT_EQ(Parse(text, image), kFirmwareRead);
    EXPECT_EQ(UsedBlocks(image), (std::vector<int>{0, 16}));
    // The range 0x10 to 0x1F holds sixteen untouched 0xFF bytes, whose sum has the low byte 0xF0.
    // The balancing byte is therefore 0xBA, and storing it at 0x20 is what marks block 0 as used.
    EXPECT_EQ(image.bytes[0x20], uint8_t(0xAA - 0xFF * 16));
}

// At least one data byte must have been stored for a file to be accepted. The refusal comes before
// the checksum is written, so the address named by the end record still holds 0xFF.
TEST(FirmwareFileTest, FileWithoutDataIsRefused) {
    for (const std::string& text :
         {std::string(), Header(0, kModelHex) + "S1030400F8\n" + Record('9', 0x10, {})}) {
        FirmwareImage image;
        EXPECT_EQ(Parse(text, image), kFirmwareFormatError) << text;
        EXPECT_EQ(image.bytes[0x10], 0xFF);
    }
    FirmwareImage image;
    // A directory exists but gives the open error, not the format error that an empty file gives.
    EXPECT_EQ(LoadFirmwareFile(std::filesystem::temp_directory_path(), kModel, image), kFirmwareOpenError);
}

TEST(FirmwareFileTest, MissingHeaderOrEndRecord) {
    FirmwareImage noEnd;
    ASSERT_EQ(Parse(Header(0x0100, kModelHex) + Record('1', 0x0100, {7}), noEnd), kFirmwareRead);
    // Without an end record the checksum position stays 0. The range from 0x100 to 0 is empty, so
    // the full 0xAA goes into byte 0 and block 0 becomes used along with block 4.
    EXPECT_EQ(noEnd.bytes[0], 0xAA);
    EXPECT_EQ(UsedBlocks(noEnd), (std::vector<int>{0, 4}));

    FirmwareImage noHeader;
    ASSERT_EQ(Parse(Record('1', 0x0000, {1, 2, 3}) + Record('9', 0x0003, {}), noHeader), kFirmwareRead);
    // Without a header there is no model to compare and the range starts at 0: 1 + 2 + 3 = 6, so
    // byte 3 becomes 0xA4.
    EXPECT_EQ(noHeader.bytes[3], 0xAA - 6);
    EXPECT_EQ(UsedBlocks(noHeader), std::vector<int>{0});
}

TEST(FirmwareFileTest, AddressFieldWithOtherCharactersCountsAsZero) {
    FirmwareImage data;
    // The address digits 0G10 read as 0 and not as an error. The count of 5 leaves two data bytes,
    // 22 and 33, which land at 0 and 1. The end record below has its address 0Z10 treated the same
    // way.
    ASSERT_EQ(Parse(Header(0, kModelHex) + "S1050G1022334400\n" + Record('9', 0x0050, {}), data),
              kFirmwareRead);
    EXPECT_EQ(data.bytes[0], 0x22);
    EXPECT_EQ(data.bytes[1], 0x33);

    FirmwareImage end;
    ASSERT_EQ(Parse(Header(0x0100, kModelHex) + Record('1', 0x0100, {1}) + "S9030Z10FF\n", end),
              kFirmwareRead);
    EXPECT_EQ(end.checksumPosition, 0);
}

TEST(FirmwareFileTest, RecordsReachingBeyondTheImageAreRefused) {
    FirmwareImage last;
    // 0xFFF0 + 16 is exactly 0x10000, the size of the image, so this record just fits and reaches
    // block 1023, the last one.
    ASSERT_EQ(Parse(Record('1', 0xFFF0, Counting(16, 0)) + Record('9', 0, {}), last), kFirmwareRead);
    EXPECT_EQ(last.bytes[0xFFFF], 15);
    EXPECT_EQ(last.blockMap[1023], kBlockUsed);

    FirmwareImage beyond;
    // 0xFFF8 + 16 runs 8 bytes past the end. The record is refused as a whole, so even its first 8
    // bytes, which would fit, are not stored. The valid record before it shows that the error does
    // not come from a lack of data.
    EXPECT_EQ(Parse(Record('1', 0x0040, {9}) + Record('1', 0xFFF8, Counting(16, 0)), beyond),
              kFirmwareFormatError);
    EXPECT_EQ(beyond.bytes[0xFFF8], 0xFF);
    EXPECT_EQ(beyond.blockMap[1023], 0);
}

TEST(FirmwareFileTest, BrokenDataRecordsAreFormatErrors) {
    const std::string cases[] = {
        "S1070000AABB\n",      // fewer data digits than the count claims
        "S1060000AAXBCC00\n",  // a data digit that is not hexadecimal
        "S1Z50000AABB00\n",    // a count that is not hexadecimal
    };
    for (const std::string& line : cases) {
        FirmwareImage image;
        EXPECT_EQ(Parse(line, image), kFirmwareFormatError) << line;
        // A record is checked before it is stored: the valid AA ahead of the bad digit in the
        // second case does not reach byte 0.
        EXPECT_EQ(image.bytes[0], 0xFF) << line;
    }
}

TEST(FirmwareFileTest, LinesLongerThan99CharactersArriveInPieces) {
    // The first 99 characters of a long header are one line; the rest, read as a
    // line of its own, is an end record here.
    const std::string header =
        "S0" + Hex(0x50, 2) + "0000" + kModelHex + std::string(99 - 8 - kModelHex.size(), 'A');
    FirmwareImage image;
    ASSERT_EQ(Parse(header + "S9030120DB\n" + Record('1', 0x0100, {1}), image), kFirmwareRead);
    EXPECT_EQ(image.checksumPosition, 0x0120);

    // a data record of 46 bytes no longer fits in one piece
    FirmwareImage cut;
    // Type, count and address take 8 characters and 46 bytes take 92, so the data ends at
    // character 100, one past the limit. With 45 bytes it ends at 98, and only the last checksum
    // digit moves into the next piece, where it does no harm.
    EXPECT_EQ(Parse(Record('1', 0x0000, Counting(46, 0)), cut), kFirmwareFormatError);
    FirmwareImage fits;
    EXPECT_EQ(Parse(Record('1', 0x0000, Counting(45, 0)), fits), kFirmwareRead);
    EXPECT_EQ(fits.bytes[44], 44);
}

TEST(FirmwareFileTest, CrLfLinesReadLikeLfLines) {
    FirmwareImage image;
    ASSERT_EQ(Parse(Header(0, kModelHex) + "S1050040ABCD00\r\n" + "S9030042BA\r\n", image), kFirmwareRead);
    EXPECT_EQ(image.bytes[0x41], 0xCD);
    EXPECT_EQ(image.checksumPosition, 0x42);
}

// Files made by srec_cat and objcopy from firmware.bin (see make-fixtures.sh):
// the binary at 0x0240, the end record at 0x0308.
TEST(FirmwareFileTest, ReadsFilesOfOutsideProducers) {
    const std::filesystem::path fixtures = ORVANE_FILES_FIXTURES;
    std::ifstream binaryFile(fixtures / "firmware.bin", std::ios::binary);
    const std::vector<uint8_t> binary{std::istreambuf_iterator<char>(binaryFile), {}};
    // A fixture that cannot be opened gives an empty vector. The test has to stop here then,
    // because std::equal over an empty range would succeed.
    ASSERT_EQ(binary.size(), 200u);
    for (const char* name : {"srec_cat.fwm", "objcopy.fwm"}) {
        FirmwareImage image;
        ASSERT_EQ(LoadFirmwareFile(fixtures / name, kModel, image), kFirmwareRead) << name;
        EXPECT_TRUE(std::equal(binary.begin(), binary.end(), image.bytes.begin() + 0x240)) << name;
        EXPECT_EQ(image.checksumPosition, 0x308) << name;
        // The sum starts at 0, so it includes the 576 filler bytes below 0x240, which contribute
        // 0xC0 to the low byte.
        EXPECT_EQ(SumOf(image, 0, 0x308), 0xAAu) << name;
        // 0x240 / 64 = 9, and the checksum byte at 0x308 lies in block 12, which starts at 0x300.
        EXPECT_EQ(UsedBlocks(image), (std::vector<int>{9, 10, 11, 12})) << name;
        EXPECT_EQ(LoadFirmwareFile(fixtures / name, u"Orvane Kestrel", image), kFirmwareFormatError) << name;
    }
}

TEST(FirmwareFileTest, UnopenableFileIsAnOpenError) {
    FirmwareImage image;
    EXPECT_EQ(LoadFirmwareFile("/nonexistent/orvane.fwm", kModel, image), kFirmwareOpenError);
}

}  // namespace
}  // namespace orvane
