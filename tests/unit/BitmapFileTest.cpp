/*
 * Checks the bitmap decoder on files built in memory, then the disk reader on files written to a
 * test folder. A good case is a TTestBmp that MakeBmp turns into bytes, and DecodeBitmap must give
 * back the same pixels and palette, so one description is both input and expected result. Apart
 * from the empty one, the bad cases spoil a file that MakeBmp built, and each must raise
 * EInvalidGraphic with the file's name and a reason. The tables are filled during static
 * initialisation in order of definition, so the palettes must stay above the tables that use them.
 */
#include "platform/BitmapFile.h"
#include "platform/Errors.h"

#include "TestBmp.h"
#include "TestFolder.h"
#include "ThrowsNaming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

namespace {

struct TGoodCase {
    // Becomes part of the test's name, so googletest needs it unique within the table and free of
    // spaces and punctuation.
    const char* Name;
    // Pixels run from the top row down whatever the row order in the file. Above 8 bits a pixel
    // takes three values, even at 32 bits: the 2 x 2 case lists 12.
    TTestBmp Bmp;
};

const std::vector<TPaletteEntry> TwoColours = {{0, 0, 0, 0}, {255, 255, 255, 0}};
const std::vector<TPaletteEntry> SixteenColours = [] {
    std::vector<TPaletteEntry> p;
    for (int i = 0; i < 16; ++i) {
        p.push_back({static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i), 7, 0});
    }
    return p;
}();
const std::vector<TPaletteEntry> FullPalette = [] {
    std::vector<TPaletteEntry> p;
    for (int i = 0; i < 256; ++i) {
        // The three channels differ in every entry, so swapped channels cannot pass: entry 0 is 0,
        // 85, 255 and entry 1 is 1, 84, 254.
        p.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i ^ 0x55),
                     static_cast<std::uint8_t>(255 - i), 0});
    }
    return p;
}();

// Odd widths leave padding at the end of each row; more than one row shows the row order.
const TGoodCase GoodCases[] = {
    {"OneBit", {1, 10, 2, false, false, TwoColours, {1, 0, 1, 1, 0, 0, 0, 1, 1, 0,
                                                     0, 1, 0, 0, 1, 1, 1, 0, 0, 1}}},
    {"FourBit", {4, 3, 2, false, false, SixteenColours, {15, 0, 7, 1, 14, 2}}},
    {"EightBit",
     {8,
      5,
      3,
      false,
      false,
      FullPalette,
      {0, 1, 2, 3, 4, 250, 251, 252, 253, 254, 128, 129, 0, 255, 9}}},
    {"EightBitTopDown", {8, 3, 2, true, false, FullPalette, {10, 20, 30, 40, 50, 60}}},
    {"EightBitShortPalette",
     {8, 3, 2, false, false, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}}, {0, 1, 2, 2, 1, 0}}},
    {"Rle4", {4, 5, 2, false, true, SixteenColours, {3, 3, 3, 15, 15, 0, 1, 2, 2, 2}}},
    {"Rle8",
     {8,
      6,
      3,
      false,
      true,
      FullPalette,
      {5, 5, 5, 5, 9, 9, 1, 2, 3, 4, 5, 6, 200, 200, 200, 200, 200, 200}}},
    {"TrueColour24",
     {24,
      3,
      2,
      false,
      false,
      {},
      {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 250, 251, 252}}},
    {"TrueColour24TopDown", {24, 2, 2, true, false, {}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 20}}},
    {"TrueColour32", {32, 2, 2, false, false, {}, {255, 128, 0, 1, 2, 3, 40, 50, 60, 0, 0, 0}}},
};

class BitmapFileGood : public testing::TestWithParam<TGoodCase> {};

TEST_P(BitmapFileGood, DecodesPixelsTopDownAndPalette) {
    const TTestBmp& bmp = GetParam().Bmp;
    const TBitmapData data = DecodeBitmap(MakeBmp(bmp), "Images\\Test.bmp");
    EXPECT_EQ(data.Width, bmp.Width);
    EXPECT_EQ(data.Height, bmp.Height);
    EXPECT_EQ(data.Indexed, bmp.Bits <= 8);
    EXPECT_EQ(data.Pixels, bmp.Pixels);
    if (bmp.Bits <= 8) {
        // Starts as all zeros, so a short palette also checks the rest: with three colours in the
        // file, entries from 3 on must come back as zero.
        TPaletteEntries expected{};
        std::copy(bmp.Palette.begin(), bmp.Palette.end(), expected.begin());
        EXPECT_EQ(data.Palette, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(BitmapFile, BitmapFileGood, testing::ValuesIn(GoodCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A 3 x 2 picture of 8 bits with a full palette, whose pixels begin at byte 14 + 40 + 256 * 4 =
// 1078.
std::vector<std::uint8_t> ValidFile() {
    return MakeBmp({8, 3, 2, false, false, FullPalette, {1, 2, 3, 4, 5, 6}});
}

std::vector<std::uint8_t> WithSize(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> bytes = ValidFile();
    // In a bitmap file the width is at byte 18 and the height at byte 22, both little-endian. Only
    // these claims change; the pixel data stays that of a 3 x 2 picture. A negative number keeps
    // its bit pattern through the cast.
    PutU32(bytes, 18, static_cast<std::uint32_t>(width));
    PutU32(bytes, 22, static_cast<std::uint32_t>(height));
    return bytes;
}

std::vector<std::uint8_t> RleWithSize(std::int32_t width, std::int32_t height) {
    // Built apart from ValidFile because the compression is part of what the case needs: the
    // decoder cannot compare the claimed size with the length of the data.
    std::vector<std::uint8_t> bytes = MakeBmp({8, 2, 1, false, true, FullPalette, {1, 2}});
    PutU32(bytes, 18, static_cast<std::uint32_t>(width));
    PutU32(bytes, 22, static_cast<std::uint32_t>(height));
    return bytes;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

struct TBadCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    // Text the error message must hold; it need not be the whole message.
    const char* Reason;
};

// The size cases separate several limits. 9000 x 10 is only 90,000 pixels yet is refused for a
// long side, while 4096 x 1025 has shorter sides but 4,198,400 pixels, one row more than 4096 x
// 1024. INT32_MIN has no positive counterpart in 32 bits, so a height cannot simply be negated to
// get its size.
const TBadCase BadCases[] = {
    {"Empty", {}, "not a bitmap"},
    {"NotBm",
     [] {
         auto b = ValidFile();
         b[0] = 'X';
         return b;
     }(),
     "not a bitmap"},
    {"TruncatedFileHeader", Cut(ValidFile(), 10), "truncated header"},
    {"TruncatedInfoHeader", Cut(ValidFile(), 30), "truncated header"},
    {"TruncatedPixels", Cut(ValidFile(), ValidFile().size() - 1), "truncated pixel data"},
    {"NoPixels", Cut(ValidFile(), 14 + 40 + 256 * 4), "truncated pixel data"},
    // Compressed rows have no size to check beforehand: SDL's reader finds the end, and
    // says so in its own words.
    {"TruncatedRle",
     Cut(MakeBmp({8, 6, 3, false, true, FullPalette, std::vector<std::uint8_t>(18, 7)}),
         14 + 40 + 256 * 4 + 3),
     "Error reading from datastream"},
    {"ShortColourTable",
     [] {
         // One colour is supplied, but byte 46, the header's count of colours used, then claims
         // 300, which would take 1200 bytes.
         auto b = MakeBmp({8, 3, 2, false, false, {{1, 2, 3, 0}}, {0, 0, 0, 0, 0, 0}});
         PutU32(b, 46, 300); // SDL would take the pixels for colours
         return b;
     }(),
     "truncated colour table"},
    {"ZeroWidth", WithSize(0, 2), "invalid size: 0x2"},
    {"ZeroHeight", WithSize(3, 0), "invalid size: 3x0"},
    {"NegativeWidth", WithSize(-3, 2), "invalid size: -3x2"},
    {"TooWide", WithSize(9000, 10), "too large: 9000x10"},
    {"TooTallTopDown", WithSize(10, -9000), "too large: 10x-9000"},
    {"MostNegativeHeight", WithSize(10, INT32_MIN), "too large"},
    {"HugeClaimInTinyFile", WithSize(8192, 8192), "too large: 8192x8192"},
    {"MorePixelsThanAPictureMayHave", WithSize(4096, 1025), "too large: 4096x1025"},
    // RLE data says nothing of the size it unpacks to: the claim alone is refused.
    {"HugeRleClaim", RleWithSize(8192, 8192), "too large: 8192x8192"},
};

class BitmapFileBad : public testing::TestWithParam<TBadCase> {};

TEST_P(BitmapFileBad, RaisesInvalidGraphicNamingTheFile) {
    // The name goes in with a backslash and must be reported with a forward slash.
    EXPECT_TRUE(
        ThrowsNaming<EInvalidGraphic>([] { DecodeBitmap(GetParam().Bytes, "Images\\Bad.bmp"); },
                                      "Images/Bad.bmp", GetParam().Reason));
}

INSTANTIATE_TEST_SUITE_P(BitmapFile, BitmapFileBad, testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class BitmapFileOnDisk : public testing::Test {
protected:
    // Runs before each test, since both the files written and the names looked up lie under
    // Images.
    void SetUp() override { std::filesystem::create_directory(Folder.Path() / "Images"); }

    // The game's own spelling, with a backslash, under our folder.
    std::string GameName(const char* file) const { return Folder.File("Images") + "\\" + file; }

    const TTestFolder Folder;
};

TEST_F(BitmapFileOnDisk, ReadsTheFileTheGameNames) {
    const std::vector<std::uint8_t> bytes = ValidFile();
    Folder.WriteFile("Images/Ok.bmp", bytes);
    const TBitmapData data = ReadBitmapFile(GameName("Ok.bmp"));
    EXPECT_EQ(data.Width, 3);
    EXPECT_EQ(data.Pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(BitmapFileOnDisk, MissingFileNamesItAndTheFolder) {
    // The closing bracket after the folder pins it to the end of a bracketed part of the message,
    // so a longer path there would not match.
    EXPECT_TRUE(ThrowsNaming<EFOpenError>([&] { ReadBitmapFile(GameName("Nope.bmp")); },
                                          "Images/Nope.bmp", Folder.File("Images") + ")"));
}

TEST_F(BitmapFileOnDisk, FolderAndBrokenFileRaiseTheirOwnErrors) {
    Folder.WriteFile("Images/Empty.bmp", {});
    // An empty file opens without trouble, so the error comes from decoding; the folder below
    // fails as something that cannot be opened.
    EXPECT_THROW(ReadBitmapFile(GameName("Empty.bmp")), EInvalidGraphic);
    std::filesystem::create_directory(Folder.Path() / "Images" / "Dir.bmp");
    EXPECT_THROW(ReadBitmapFile(GameName("Dir.bmp")), EFOpenError);
}

} // namespace
