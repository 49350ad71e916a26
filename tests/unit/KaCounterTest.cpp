/*
 * Checks a number display that builds its picture from a bitmap strip of eleven glyphs, the digits
 * 0 to 9 and then the minus sign. TRig writes such a strip and sets a matching palette, and a
 * counter is made from it and changed through its setters. ShowsCells then recomputes every pixel
 * of the counter's sprite from a text with one character per cell. GlyphPixel is the shared source
 * of both sides, the strip written and the pixels expected, so they agree by construction. Further
 * tests cover clamping, when a render happens, drawing and restoring on a target, and strips that
 * cannot be loaded.
 */
#include "hud/KaCounter.h"

#include "platform/DirectDraw.h"
#include "platform/Errors.h"

#include "TestBmp.h"
#include "TestFolder.h"
#include "ThrowsNaming.h"
#include "drivers/headless/HeadlessRig.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t GlyphW = 5;
constexpr std::int32_t GlyphH = 4;
// A key no glyph uses, so blank cells stand apart from the glyphs' index-0 pixels.
constexpr std::uint32_t Key = 7;
// Columns right of the 11 glyphs; they must never show.
constexpr std::uint8_t Surplus = 99;

// Glyph i is index 10 + i with a diagonal of index 0 pixels.
std::uint8_t GlyphPixel(std::int32_t glyph, std::int32_t x, std::int32_t y) {
    // Glyph pixels are 0 or 10 to 20, clear of Key and Surplus, so a wrong pixel shows where it
    // came from. The holes shift with x + y: row 0 has them at x 0 and 4, row 1 at x 3, so a glyph
    // moved by a pixel or a row does not match.
    return (x + y) % 4 == 0 ? 0 : static_cast<std::uint8_t>(10 + glyph);
}

// Red equals the index, so all 256 colours differ and matching a colour to the palette can give
// just one index.
std::vector<TPaletteEntry> TestColours() {
    std::vector<TPaletteEntry> colours;
    for (int i = 0; i < 256; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 7), 0});
    }
    return colours;
}

// A headless application whose display palette is that of the strips, so that glyphs copy
// index for index, and a folder for the strips.
struct TRig : THeadlessRig {
    // This body runs after the members are built, but before a test can load a strip. With another
    // display palette the glyph colours could be matched to other indices, and the pixel checks
    // would fail.
    TRig() {
        TPaletteEntries entries{};
        const auto colours = TestColours();
        std::copy(colours.begin(), colours.end(), entries.begin());
        Driver.Display().SetPalette(entries);
    }

    // The default width is 11 * 5 + 3 = 58: the glyph width is 58 / 11 = 5, and columns 55 to 57
    // hold Surplus. A width below 11 would make the glyph width 0 and the division in the loop
    // invalid.
    std::string WriteStrip(std::int32_t width = 11 * GlyphW + 3, std::int32_t height = GlyphH) {
        const std::int32_t glyphWidth = width / 11;
        TTestBmp bmp{8, width, height, false, false, TestColours(), {}};
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::int32_t glyph = x / glyphWidth;
                bmp.Pixels.push_back(glyph < 11 ? GlyphPixel(glyph, x % glyphWidth, y) : Surplus);
            }
        }
        return Folder.WriteFile("Stevilke.bmp", MakeBmp(bmp));
    }

    // Driver belongs to the base, which is constructed before this member and destroyed after it,
    // so the display outlives its user.
    TDirectDraw DirectDraw{Driver.Display()};
    const TTestFolder Folder;
};

// Checks every pixel of the rendered number: each cell the glyph its character names ('-'
// the minus sign, ' ' filled with blank), each gap filled with blank.
testing::AssertionResult ShowsCells(const TKaCounter& counter, const std::string& cells,
                                    std::uint8_t blank) {
    const auto n = static_cast<std::int32_t>(cells.size());
    const std::int32_t gw = counter.GlyphWidth;
    const std::int32_t step = gw + counter.Spacing;
    const TKaSprite& sprite = *counter.Sprite;
    // The gaps lie between cells, with none after the last, hence n - 1. This check has to come
    // before the pixel loop, because a wider sprite would make the cell index run past the text.
    if (sprite.Width != n * gw + (n - 1) * counter.Spacing ||
        sprite.Height != counter.GlyphHeight) {
        return testing::AssertionFailure() << "sprite is " << sprite.Width << "x" << sprite.Height;
    }
    for (std::int32_t y = 0; y < sprite.Height; ++y) {
        for (std::int32_t x = 0; x < sprite.Width; ++x) {
            // Dividing by the step gives the cell, and the remainder gives the column in it. A
            // remainder of the glyph width or more lies in the gap and must be blank.
            const std::int32_t cell = x / step;
            const std::int32_t inCell = x % step;
            std::uint8_t expected = blank;
            if (inCell < gw && cells[cell] != ' ') {
                const std::int32_t glyph = cells[cell] == '-' ? 10 : cells[cell] - '0';
                expected = GlyphPixel(glyph, inCell, y);
            }
            const std::uint8_t actual = sprite.Image->PixelAt(x, y);
            if (actual != expected) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") of cell " << cell << " is "
                       << int{actual} << ", expected " << int{expected};
            }
        }
    }
    return testing::AssertionSuccess();
}

// Cells is the expected text and picture at once. Its length is the number of cells, counting the
// one for the sign.
struct TCellCase {
    std::int32_t Min;
    std::int32_t Max;
    bool LeadingZeros;
    std::int32_t Value;
    const char* Cells;
};

// The digits of the longer bound set the width, and a Min below 0 adds a cell for the sign: -999
// to 9 gives 3 + 1 cells, so 7 is " 007". Without leading zeros the minus stays in the first cell
// and blanks follow it, as in "-    42". Where Max is negative too, its own minus counts as a
// character: -5 to -3 gives 2 + 1 cells.
const TCellCase CellCases[] = {
    {0, 1000, false, 0, "   0"},
    {0, 99, true, 5, "05"},
    {0, 99, true, 0, "00"},
    {0, 999, false, 7, "  7"},
    {0, 999, false, 120, "120"},
    {-999999, 999999, true, 0, " 000000"},
    {-999999, 999999, true, -42, "-000042"},
    {-999999, 999999, true, 1234, " 001234"},
    {-999999, 999999, false, -42, "-    42"},
    {-999999, 999999, true, -999999, "-999999"},
    {-5, 1000, true, -5, "-0005"},
    {-999, 9, true, 7, " 007"},
    // The extremes of 32 bits, whose texts are the longest.
    {INT_MIN, INT_MAX, false, INT_MIN, "-2147483648"},
    {INT_MIN, INT_MAX, true, INT_MAX, " 2147483647"},
    {INT_MIN, INT_MIN, false, INT_MIN, "- 2147483648"},
    // An all-negative range keeps the sign cell in front of its own minus.
    {-5, -3, true, -4, "-04"},
    {3, 3, false, 3, "3"},
};

TEST(TKaCounter, RendersTheCellsOfEachRange) {
    for (const TCellCase& c : CellCases) {
        SCOPED_TRACE(std::string(c.Cells) + " for " + std::to_string(c.Value));
        TRig rig;
        TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
        counter.SetColorKey(Key);
        counter.SetLeadingZeros(c.LeadingZeros);
        // The range must be set before the value. Under the range a new counter starts with, 0 to
        // 1000, a value of -42 would be clamped to 0.
        counter.SetRange(c.Min, c.Max);
        counter.SetValue(c.Value);
        EXPECT_EQ(counter.Value, c.Value);
        EXPECT_EQ(counter.DigitCount(), static_cast<std::int32_t>(std::string(c.Cells).size()));
        EXPECT_EQ(counter.FormatValue(), c.Cells);
        EXPECT_TRUE(ShowsCells(counter, c.Cells, Key));
    }
}

// No setter is called, so this is the picture the constructor itself renders: the range 0 to 1000
// gives four cells, and the value is 0.
TEST(TKaCounter, CreateShowsZeroWithBlanksOfIndexZeroWithoutKey) {
    TRig rig;
    const TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
    EXPECT_EQ(counter.GlyphWidth, GlyphW);
    EXPECT_EQ(counter.GlyphHeight, GlyphH);
    EXPECT_EQ(counter.ColorKey, NoColorKey);
    EXPECT_TRUE(ShowsCells(counter, "   0", 0));
}

// 55 leaves no surplus, 56 leaves one column and 65 leaves ten, the most possible before the glyph
// width becomes 6. The value 1000 fills all four cells with digits, so a wrongly measured glyph
// cannot hide behind a blank.
TEST(TKaCounter, GlyphWidthDropsTheSurplusColumns) {
    for (const std::int32_t width : {55, 56, 65}) {
        SCOPED_TRACE(width);
        TRig rig;
        TKaCounter counter(rig.DirectDraw, rig.WriteStrip(width));
        counter.SetColorKey(Key);
        counter.SetValue(1000);
        EXPECT_EQ(counter.GlyphWidth, 5);
        EXPECT_TRUE(ShowsCells(counter, "1000", Key));
    }
}

TEST(TKaCounter, SetValueClampsToTheRange) {
    TRig rig;
    TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
    counter.SetColorKey(Key);
    counter.SetRange(-50, 250);
    // The steps run on one counter, each starting from the value before it. The last, -49, is
    // within the range and shows that a clamped counter still takes a new value.
    const std::pair<std::int32_t, const char*> steps[] = {
        {251, " 250"}, {INT_MAX, " 250"}, {-51, "- 50"}, {INT_MIN, "- 50"}, {-49, "- 49"}};
    for (const auto& [value, cells] : steps) {
        SCOPED_TRACE(value);
        counter.SetValue(value);
        EXPECT_TRUE(ShowsCells(counter, cells, Key));
    }
}

TEST(TKaCounter, SetValueRendersOnlyOnChange) {
    TRig rig;
    TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
    counter.SetValue(42);
    // No glyph and no blank has the index 222, so this pixel is a marker: it survives as long as
    // nothing renders, and the next render wipes it.
    const std::uint8_t poked = 222;
    counter.Sprite->Image->MutablePixels()[0] = poked;
    counter.SetValue(42);
    EXPECT_EQ(counter.Sprite->Image->PixelAt(0, 0), poked);
    counter.SetPosition(10, 20);
    EXPECT_EQ(counter.Sprite->Image->PixelAt(0, 0), poked);
    // A value that clamps to the one shown still renders.
    counter.SetValue(1000);
    counter.Sprite->Image->MutablePixels()[0] = poked;
    // The value asked for, 5000, differs from the 1000 held, and that is enough to render, even
    // though clamping brings it back to 1000. The comparison is thus made before the clamp.
    counter.SetValue(5000);
    EXPECT_TRUE(ShowsCells(counter, "1000", 0));
}

TEST(TKaCounter, SetRangeWithMaxBelowMinChangesNothing) {
    TRig rig;
    TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
    counter.SetValue(77);
    counter.Sprite->Image->MutablePixels()[0] = 222;
    // Keeping the address as well as the marked pixel shows that the image was neither drawn again
    // nor replaced by a new one.
    const TSurface* image = counter.Sprite->Image.get();
    counter.SetRange(5, 3);
    EXPECT_EQ(counter.Min, 0);
    EXPECT_EQ(counter.Max, 1000);
    EXPECT_EQ(counter.Value, 77);
    EXPECT_EQ(counter.Sprite->Image.get(), image);
    EXPECT_EQ(counter.Sprite->Image->PixelAt(0, 0), 222);
}

// The value moves to the new Min even when it lay above the new Max: 500 under 10 to 99 becomes
// 10, not 99. This differs from SetValue, which goes to the nearer bound.
TEST(TKaCounter, SetRangeExcludingTheValueMovesItToTheNewMinimum) {
    const struct {
        std::int32_t Value, Min, Max;
    } cases[] = {{500, 600, 900}, {500, 10, 99}, {-7, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        TRig rig;
        TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
        counter.SetColorKey(Key);
        // Widening the range first lets each starting value, -7 included, be taken unclamped.
        counter.SetRange(-1000, 1000);
        counter.SetValue(c.Value);
        counter.SetRange(c.Min, c.Max);
        EXPECT_EQ(counter.Value, c.Min);
        EXPECT_TRUE(ShowsCells(counter, counter.FormatValue(), Key));
    }
}

TEST(TKaCounter, DrawShowsTheNumberOverTheBackgroundAndRestorePutsItBack) {
    TRig rig;
    TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
    // As the game sets it: index 0 is transparent, so blanks and glyph holes show through.
    counter.SetColorKey(0);
    counter.SetRange(-99, 99);
    counter.SetValue(-5);
    counter.SetPosition(3, 2);
    TSurface target(64, 16);
    for (std::int32_t i = 0; i < 64 * 16; ++i) {
        // The background uses indices 100 to 149, which no glyph has, so what shows through can be
        // told from what was drawn. Rows are 64 wide and the pattern repeats after 50, so
        // neighbouring rows differ.
        target.MutablePixels()[i] = static_cast<std::uint8_t>(100 + i % 50);
    }
    const std::vector<std::uint8_t> background(target.Pixels(), target.Pixels() + 64 * 16);

    counter.Draw(target);
    const std::string cells = "- 5";
    const std::int32_t step = GlyphW + counter.Spacing;
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 64; ++x) {
            const std::uint8_t under = background[static_cast<std::size_t>(y * 64 + x)];
            std::uint8_t expected = under;
            // These are coordinates within the sprite, which was placed at (3, 2). They are tested
            // for being negative first, because the division and remainder below would pick wrong
            // cells otherwise.
            const std::int32_t sx = x - 3, sy = y - 2;
            if (sx >= 0 && sy >= 0 && sy < GlyphH && sx < 3 * step - counter.Spacing &&
                sx % step < GlyphW && cells[sx / step] != ' ') {
                const std::int32_t glyph = cells[sx / step] == '-' ? 10 : cells[sx / step] - '0';
                const std::uint8_t pixel = GlyphPixel(glyph, sx % step, sy);
                expected = pixel == 0 ? under : pixel;
            }
            ASSERT_EQ(target.PixelAt(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
    // Restore has to follow the Draw whose background it puts back. The whole target is compared,
    // so a stray write outside the number would show too.
    counter.Restore(target);
    EXPECT_TRUE(std::equal(background.begin(), background.end(), target.Pixels()));
}

TEST(TKaCounter, DrawWithoutKeyIsOpaque) {
    TRig rig;
    TKaCounter counter(rig.DirectDraw, rig.WriteStrip());
    TSurface target(32, 8);
    // Index 200 occurs in neither glyphs nor blanks, so a pixel left uncovered would keep it and
    // fail the check.
    target.ColorFill({0, 0, 32, 8}, 200);
    counter.Draw(target);
    // The first cell is blank, the gap after it too: both come out as index 0.
    for (std::int32_t x = 0; x < GlyphW + counter.Spacing; ++x) {
        EXPECT_EQ(target.PixelAt(x, 0), 0) << x;
    }
}

// Two failures with separate error types: a file that cannot be opened, and one that opens but
// holds no bitmap. Both must name the file.
TEST(TKaCounter, AStripThatCannotBeLoadedRaisesNamingTheFile) {
    TRig rig;
    const std::string missing = rig.Folder.File("Missing.bmp");
    EXPECT_TRUE(ThrowsNaming<EFOpenError>([&] { TKaCounter counter(rig.DirectDraw, missing); },
                                          "Missing.bmp"));
    const std::string bogus =
        rig.Folder.WriteFile("Bogus.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b'});
    EXPECT_TRUE(ThrowsNaming<EInvalidGraphic>([&] { TKaCounter counter(rig.DirectDraw, bogus); },
                                              "Bogus.bmp"));
}

} // namespace
