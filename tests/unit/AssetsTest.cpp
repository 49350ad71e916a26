// Checks the generated pictures and sounds with their own small readers, independent of the
// game's loaders: formats, the shared palette, transparency and the geometry the game relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Decodes asset files from raw bytes and holds each one to the sizes, colours and levels the
// checks spell out. ReadAll returns a whole file, U16 and U32 pick fields from it by offset, and
// LoadPicture builds on them to give a TPicture that answers questions about opacity and colour.
// The icon checks walk PNG chunks in ExpectIconPng, and the sound checks turn the bytes into
// signed samples. Tests share only the constant name tables and load their files afresh. A file
// that cannot be opened yields an empty vector, so sizes have to be checked before bytes are used.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Low byte first: 0x22 then 0x56 gives 0x5622, which is 22050. An offset past the end makes at()
// throw, which fails the test instead of reading stray memory.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at) | (b.at(at + 1) << 8));
}

// U16 already returns 32 unsigned bits, so shifting the upper half by 16 loses nothing and cannot
// overflow a signed int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}

// A default picture, 0 by 0 with empty vectors, is what LoadPicture hands back for a file it
// rejects. In a loaded one, Pixels holds exactly Width * Height palette indices.
struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Palette; // 256 x (blue, green, red, 0)
    std::vector<std::uint8_t> Pixels;  // rows from the top

    // Does no range check; coordinates must lie inside the picture. Use Opaque for positions that
    // may fall outside.
    std::uint8_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
    // Takes any coordinates, negative ones too, and counts everything outside as transparent. The
    // neighbourhood searches below depend on this, and the range tests must stay ahead of At.
    bool Opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height && At(x, y) != 0;
    }
    // Entries are four bytes with blue first, so the red of index 3 is byte 14. The palette must
    // have been loaded, as the access is unchecked.
    int Red(std::uint8_t index) const { return Palette[index * 4u + 2]; }
    int Green(std::uint8_t index) const { return Palette[index * 4u + 1]; }
    int Blue(std::uint8_t index) const { return Palette[index * 4u]; }
    int CountOpaque() const {
        return static_cast<int>(
            std::count_if(Pixels.begin(), Pixels.end(), [](std::uint8_t i) { return i != 0; }));
    }
};

std::string ImagePath(const std::string& name) {
    return std::string(BRENOL_DATA_DIR) + "/Images/" + name;
}

std::string SoundPath(const std::string& name) {
    return std::string(BRENOL_DATA_DIR) + "/Sounds/" + name;
}

// The 16-bit samples of a .snd file, after its 22-byte header.
std::vector<int> LoadSamples(const std::string& name) {
    const std::vector<std::uint8_t> b = ReadAll(SoundPath(name));
    std::vector<int> samples;
    // Testing at + 1 drops an odd last byte, and an empty file gives no samples.
    for (std::size_t at = 22; at + 1 < b.size(); at += 2) {
        // The cast restores the sign: 0xFFFF becomes -1, not 65535.
        samples.push_back(static_cast<std::int16_t>(U16(b, at)));
    }
    return samples;
}

// Parses an 8-bit uncompressed bitmap with a 40-byte info header; fails the test otherwise.
TPicture LoadPicture(const std::string& name) {
    const std::vector<std::uint8_t> b = ReadAll(ImagePath(name));
    TPicture picture;
    EXPECT_GE(b.size(), 54u + 1024u) << name;
    // Repeats the size test because an EXPECT does not stop the function, and ASSERT cannot be
    // used where a value is returned. The 54 bytes are the 14-byte file header and the 40-byte
    // info header; the 1024 are 256 palette entries of four bytes.
    if (b.size() < 54 + 1024 || b[0] != 'B' || b[1] != 'M') {
        ADD_FAILURE() << name << " is not a bitmap";
        return picture;
    }
    EXPECT_EQ(U32(b, 2), b.size()) << name;
    EXPECT_EQ(U32(b, 14), 40u) << name;
    EXPECT_EQ(U16(b, 26), 1u) << name;
    EXPECT_EQ(U16(b, 28), 8u) << name;
    EXPECT_EQ(U32(b, 30), 0u) << name;
    // Read as signed because a bitmap stored top-down has a negative height, which the checks
    // below then catch.
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto height = static_cast<std::int32_t>(U32(b, 22));
    const std::uint32_t offset = U32(b, 10);
    // In an 8-bit bitmap, 0 colours used means the full 256, so both values promise a complete
    // palette.
    const std::uint32_t used = U32(b, 46);
    EXPECT_TRUE(used == 0 || used == 256) << name;
    EXPECT_GT(width, 0) << name;
    EXPECT_GT(height, 0) << name << " must be stored bottom-up";
    // Bounding both sides first keeps the stride and size sums below small and positive.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return picture;
    }
    // Stored rows are padded to a multiple of four bytes: width 82 takes 84, width 9 takes 12.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    // The copying below uses unchecked iterators, so the whole pixel area must be known to lie
    // within the file.
    if (offset < 54 + 1024 || b.size() < offset + stride * static_cast<std::size_t>(height)) {
        ADD_FAILURE() << name << " is truncated";
        return picture;
    }
    picture.Width = width;
    picture.Height = height;
    picture.Palette.assign(b.begin() + 54, b.begin() + 54 + 1024);
    for (int row = 0; row < height; ++row) {
        // The bottom row comes first in the file, so row 0 is read from the last stored row; at 82
        // by 50 that is 84 * 49 = 4116 bytes past the offset. Only width bytes are copied, which
        // leaves the padding out.
        const std::size_t start = offset + stride * static_cast<std::size_t>(height - 1 - row);
        picture.Pixels.insert(picture.Pixels.end(), b.begin() + static_cast<long>(start),
                              b.begin() + static_cast<long>(start) + width);
    }
    return picture;
}

// The background is left out because the rule for index 0 is the opposite there: it may not use it
// at all.
const std::array<const char*, 13> Sprites = {
    "Brenol1.bmp", "Brenol2.bmp", "BrenolO1.bmp", "BrenolO2.bmp", "Usta.bmp",
    "Muha1.bmp",   "Muha2.bmp",   "Drek.bmp",     "DrekTla.bmp",  "Stevilke.bmp",
    "Cas.bmp",     "Tocke.bmp",   "Stopnja.bmp"};

const std::array<const char*, 4> Birds = {"Brenol1.bmp", "Brenol2.bmp", "BrenolO1.bmp",
                                          "BrenolO2.bmp"};

// The warm orange and brown of the beak and its rim, in the head (the feet share them).
bool IsBeak(const TPicture& bird, int x, int y) {
    // The box keeps out the feet, and Opaque turns away positions outside the picture before At is
    // called.
    if (!bird.Opaque(x, y) || x >= 24 || y >= 30) {
        return false;
    }
    const std::uint8_t i = bird.At(x, y);
    // Red must lead clearly: (70, 30, 20) passes, since 70 exceeds both 65 and 65, while a greyish
    // (90, 80, 70) fails.
    return bird.Red(i) >= 70 && bird.Red(i) > bird.Green(i) + 35 && bird.Red(i) > bird.Blue(i) + 45;
}

} // namespace

TEST(Assets, EveryPictureIsEightBitWithTheBackgroundsPalette) {
    const TPicture background = LoadPicture("Ozadje.bmp");
    ASSERT_EQ(background.Width, 640);
    ASSERT_EQ(background.Height, 480);
    const std::vector<std::string> names(Sprites.begin(), Sprites.end());
    for (const std::string& name : names) {
        const TPicture picture = LoadPicture(name);
        // Equal sizes are needed before the comparison, because std::mismatch is given no end for
        // the background's palette.
        ASSERT_EQ(picture.Palette.size(), background.Palette.size()) << name;
        const auto differ = std::mismatch(picture.Palette.begin(), picture.Palette.end(),
                                          background.Palette.begin());
        // The byte position is divided by four to name the entry: a difference at byte 9 is in
        // entry 2.
        EXPECT_TRUE(differ.first == picture.Palette.end())
            << name << ": palette entry " << (differ.first - picture.Palette.begin()) / 4
            << " differs from the background's";
    }
}

TEST(Assets, IndexZeroIsTransparencyOnly) {
    const TPicture background = LoadPicture("Ozadje.bmp");
    EXPECT_EQ(std::count(background.Pixels.begin(), background.Pixels.end(), 0), 0);
    for (const char* name : Sprites) {
        const TPicture sprite = LoadPicture(name);
        ASSERT_FALSE(sprite.Pixels.empty()) << name;
        // Each sprite is a shape on a see-through ground.
        EXPECT_GT(sprite.CountOpaque(), 0) << name;
        EXPECT_LT(sprite.CountOpaque(), sprite.Width * sprite.Height) << name;
    }
}

// A PNG of size x size pixels with nothing in it that changes from build to build.
void ExpectIconPng(const std::vector<std::uint8_t>& b, int size, const std::string& name) {
    // 33 bytes cover the 8-byte signature and the 25-byte IHDR chunk, so the width and height can
    // be read. A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_GT(b.size(), 33u) << name;
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG") << name;
    // PNG numbers are big-endian, so U32 would not do. Widening each byte before the shift keeps a
    // top byte of 0x80 or more out of the sign bit.
    const auto big32 = [&b](std::size_t at) {
        return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
               std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
    };
    EXPECT_EQ(big32(16), static_cast<std::uint32_t>(size)) << name;
    EXPECT_EQ(big32(20), static_cast<std::uint32_t>(size)) << name;
    std::size_t at = 8;
    // A chunk is a length, a type, its data and a checksum, 12 bytes besides the data. IHDR has 13
    // data bytes, so the walk goes from 8 to 33.
    for (; at + 8 <= b.size(); at += 12 + big32(at)) {
        const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                               b.begin() + static_cast<std::ptrdiff_t>(at) + 8);
        // Text and time chunks, which could carry a build date, fail here.
        EXPECT_TRUE(type == "IHDR" || type == "IDAT" || type == "IEND") << name << ": " << type;
    }
    // A last chunk cut short carries the position past the end, and a few stray bytes leave it
    // before the end.
    EXPECT_EQ(at, b.size()) << name << ": the chunks do not end with the file";
}

// An icon at every size, the web app's too: its maskable one and the favicon.
TEST(Assets, IconsArePngsOfTheirSizeWithOnlyImageChunks) {
    const std::string icons = std::string(BRENOL_DATA_DIR) + "/icons/";
    for (const int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        ExpectIconPng(ReadAll(icons + name + "/brenol.png"), size, name);
    }
    ExpectIconPng(ReadAll(icons + "brenol-maskable.png"), 480, "brenol-maskable.png");
}

// The favicon: a directory of PNG images, each where the directory says and as big as the
// icon of its size.
TEST(Assets, FaviconHoldsTheSmallIconsAsPngs) {
    const std::string icons = std::string(BRENOL_DATA_DIR) + "/icons/";
    const std::vector<std::uint8_t> b = ReadAll(icons + "brenol.ico");
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u) << "not an icon";
    const std::vector<int> sizes = {16, 32, 48};
    ASSERT_EQ(U16(b, 4), sizes.size());
    // The first image must start right behind the 6-byte header and three 16-byte entries, at 54.
    // After that, end moves to the close of each image, so gaps and overlaps both show.
    std::size_t end = 6 + 16 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        const std::string name = "brenol.ico image " + std::to_string(sizes[i]);
        EXPECT_EQ(b.at(entry), sizes[i]) << name;
        EXPECT_EQ(b.at(entry + 1), sizes[i]) << name;
        EXPECT_EQ(U16(b, entry + 6), 32u) << name;
        const std::uint32_t length = U32(b, entry + 8);
        const std::uint32_t offset = U32(b, entry + 12);
        EXPECT_EQ(offset, end) << name << ": not right after the one before";
        // Must hold before the slice below is taken. The sum is made in size_t so that a large
        // offset and length do not wrap in 32 bits where size_t is wider.
        ASSERT_LE(std::size_t{offset} + length, b.size()) << name;
        const std::vector<std::uint8_t> png(b.begin() + offset, b.begin() + offset + length);
        ExpectIconPng(png, sizes[i], name);
        const std::string square = std::to_string(sizes[i]) + "x" + std::to_string(sizes[i]);
        EXPECT_EQ(png, ReadAll(icons + square + "/brenol.png")) << name;
        end = std::size_t{offset} + length;
    }
    EXPECT_EQ(end, b.size()) << "bytes after the last image";
}

TEST(Assets, BirdFramesShareTheirSizeDropPointAndFeet) {
    for (const char* name : Birds) {
        const TPicture bird = LoadPicture(name);
        ASSERT_EQ(bird.Width, 82) << name;
        ASSERT_EQ(bird.Height, 50) << name;
        EXPECT_TRUE(bird.Opaque(41, 25)) << name << ": the dropping leaves from (41, 25)";
        int feet = 0;
        for (int x = 0; x < bird.Width; ++x) {
            feet += bird.Opaque(x, bird.Height - 1) ? 1 : 0;
        }
        EXPECT_GT(feet, 2) << name << " must stand on its bottom row";
        // Facing left: the beak reaches the left edge.
        bool beak = false;
        // Looks only at the three leftmost columns of the head rows.
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 3; ++x) {
                beak = beak || IsBeak(bird, x, y);
            }
        }
        EXPECT_TRUE(beak) << name;
    }
}

TEST(Assets, MouthMaskCoversTheOpenBeakOnly) {
    const TPicture mouth = LoadPicture("Usta.bmp");
    ASSERT_EQ(mouth.Width, 82);
    ASSERT_EQ(mouth.Height, 46);
    const int count = mouth.CountOpaque();
    EXPECT_GE(count, 100);
    EXPECT_LE(count, 400);
    for (const char* name : {"BrenolO1.bmp", "BrenolO2.bmp"}) {
        const TPicture bird = LoadPicture(name);
        ASSERT_EQ(bird.Width, 82);
        int gape = 0;
        int stray = 0;
        std::string firstStray;
        for (int y = 0; y < mouth.Height; ++y) {
            for (int x = 0; x < mouth.Width; ++x) {
                if (!mouth.Opaque(x, y)) {
                    continue;
                }
                // The mask is 46 rows high and the bird 50, so mask row 0 lies on bird row 4 and
                // both end on the same bottom row.
                const int by = y + 4;
                bool nearBeak = false;
                // Searches a square of 17 by 17 around the pixel and stops at the first beak
                // pixel. Positions left of or above the bird are harmless, since IsBeak rejects
                // them.
                for (int dy = -8; dy <= 8 && !nearBeak; ++dy) {
                    for (int dx = -8; dx <= 8 && !nearBeak; ++dx) {
                        nearBeak = IsBeak(bird, x + dx, by + dy);
                    }
                }
                // The count rises only for pixels far from the beak, and only the first of them is
                // recorded for the message.
                if (!nearBeak && stray++ == 0) {
                    // g++ 12 at -O3: a false -Wrestrict here (GCC bug 105329).
                    firstStray = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
                // Counts mask pixels where the bird itself is transparent.
                gape += bird.Opaque(x, by) ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0) << name << ": mask pixels away from the beak, first at " << firstStray;
        // The catch happens in the open space between the mandibles.
        EXPECT_GT(gape, 40) << name;
    }
}

TEST(Assets, SmallSpritesHaveTheirSizes) {
    struct TCase {
        const char* Name;
        int Width, Height;
    };
    // The digit strip is eleven cells of 16 pixels, 176 wide, the same division the glyph check
    // uses.
    for (const TCase& c : {TCase{"Muha1.bmp", 16, 12}, TCase{"Muha2.bmp", 16, 12},
                           TCase{"Drek.bmp", 9, 12}, TCase{"Stevilke.bmp", 11 * 16, 22}}) {
        const TPicture picture = LoadPicture(c.Name);
        EXPECT_EQ(picture.Width, c.Width) << c.Name;
        EXPECT_EQ(picture.Height, c.Height) << c.Name;
    }
    const TPicture mark = LoadPicture("DrekTla.bmp");
    ASSERT_FALSE(mark.Pixels.empty());
    bool grounded = false;
    for (int x = 0; x < mark.Width; ++x) {
        grounded = grounded || mark.Opaque(x, mark.Height - 1);
    }
    EXPECT_TRUE(grounded) << "the mark lies on the ground line";
    for (const char* label : {"Cas.bmp", "Tocke.bmp"}) {
        EXPECT_LE(LoadPicture(label).Height, 22) << label;
    }
    // The intro screen draws the level label at (238, 220).
    const TPicture level = LoadPicture("Stopnja.bmp");
    // Leaves the label at most 402 by 260 pixels within a 640 by 480 picture.
    EXPECT_LE(238 + level.Width, 640);
    EXPECT_LE(220 + level.Height, 480);
}

// A dropping falls through the sky onto the meadow; a pale edge would melt into either.
TEST(Assets, DroppingEdgeIsDarkerThanSkyAndMeadow) {
    const TPicture drop = LoadPicture("Drek.bmp");
    const TPicture background = LoadPicture("Ozadje.bmp");
    ASSERT_EQ(background.Height, 480);
    // The weights add up to 1, so the result stays on the 0 to 255 scale of the colours.
    const auto luma = [](const TPicture& p, std::uint8_t i) {
        return 0.299 * p.Red(i) + 0.587 * p.Green(i) + 0.114 * p.Blue(i);
    };
    const auto meanLuma = [&](int top, int bottom) {
        double sum = 0.0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < background.Width; ++x) {
                sum += luma(background, background.At(x, y));
            }
        }
        return sum / ((bottom - top) * background.Width);
    };
    // Below the HUD and above the hills; then the grass above the bottom strip of earth.
    const double ground = std::min(meanLuma(60, 280), meanLuma(360, 460));
    for (int y = 0; y < drop.Height; ++y) {
        for (int x = 0; x < drop.Width; ++x) {
            // A pixel is on the edge if any of its eight neighbours is transparent. Those beyond
            // the picture count as transparent, so shapes touching the border have edges there
            // too.
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    edge = edge || !drop.Opaque(x + dx, y + dy);
                }
            }
            if (drop.Opaque(x, y) && edge) {
                // With the darker band at a mean of 150, an edge pixel must stay below 110.
                EXPECT_LT(luma(drop, drop.At(x, y)), ground - 40)
                    << "edge pixel (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(Assets, EveryDigitCellHoldsAGlyph) {
    const TPicture digits = LoadPicture("Stevilke.bmp");
    ASSERT_EQ(digits.Width, 176);
    for (int cell = 0; cell < 11; ++cell) {
        int inked = 0;
        for (int y = 0; y < digits.Height; ++y) {
            for (int x = 0; x < 16; ++x) {
                inked += digits.Opaque(cell * 16 + x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 20) << "glyph " << cell;
    }
}

TEST(Assets, SoundsAreCleanPcm) {
    for (const char* name : {"Perut.snd", "Drek.snd", "Tocka.snd", "Opozorilo.snd"}) {
        const std::vector<std::uint8_t> b = ReadAll(SoundPath(name));
        ASSERT_GE(b.size(), 22u) << name;
        // The header is laid out like WAVEFORMATEX: PCM, one channel, 22050 samples a second,
        // 44100 bytes a second, 2 bytes a sample, 16 bits, no extra data. The length of the
        // samples follows at 18.
        EXPECT_EQ(U16(b, 0), 1u) << name;
        EXPECT_EQ(U16(b, 2), 1u) << name;
        EXPECT_EQ(U32(b, 4), 22050u) << name;
        EXPECT_EQ(U32(b, 8), 44100u) << name;
        EXPECT_EQ(U16(b, 12), 2u) << name;
        EXPECT_EQ(U16(b, 14), 16u) << name;
        EXPECT_EQ(U16(b, 16), 0u) << name;
        const std::uint32_t length = U32(b, 18);
        ASSERT_EQ(length, b.size() - 22) << name;
        // An even length lets the loop below read whole pairs up to the last byte.
        ASSERT_EQ(length % 2, 0u) << name;
        std::vector<int> samples;
        for (std::size_t at = 22; at < b.size(); at += 2) {
            samples.push_back(static_cast<std::int16_t>(U16(b, at)));
        }
        // More than 441 samples, 20 ms, which also ensures that front, back and the divisions by
        // count are valid.
        ASSERT_GT(samples.size(), 22050u / 50) << name << " is too short";
        double sum = 0.0;
        double power = 0.0;
        int peak = 0;
        for (const int s : samples) {
            sum += s;
            // Summed in double, since a few loud squares of about a billion each would overflow an
            // int.
            power += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        const double count = static_cast<double>(samples.size());
        // The root mean square measures loudness over the whole sound, where a peak alone could
        // come from a single spike.
        EXPECT_GT(std::sqrt(power / count), 1000.0) << name << " is nearly silent";
        EXPECT_LT(peak, 32000) << name << " clips";
        EXPECT_LT(std::abs(sum / count), 200.0) << name << " carries a DC offset";
        EXPECT_LT(std::abs(samples.front()), 300) << name << " starts with a click";
        EXPECT_LT(std::abs(samples.back()), 300) << name << " ends with a click";
    }
}

// The game loops these. A short loop repeats fast enough to be heard as a buzz, and the step
// from the last sample back to the first must be no rougher than the sound around it.
TEST(Assets, LoopedSoundsAreLongAndJoinWithoutAClick) {
    for (const char* name : {"Perut.snd", "Tocka.snd"}) {
        const std::vector<int> s = LoadSamples(name);
        // At least 6615 samples, 0.3 s. This also keeps n - 1 - i below from wrapping under zero.
        ASSERT_GE(s.size(), 22050u * 3 / 10) << name << " is too short a loop";
        const std::size_t n = s.size();
        // Indices wrap, so step(n - 1) is the jump from the last sample to the first.
        const auto step = [&s, n](std::size_t i) { return std::abs(s[(i + 1) % n] - s[i % n]); };
        const std::size_t around = 22050 / 200; // 5 ms each side
        int nearby = 0;
        for (std::size_t i = 1; i <= around; ++i) {
            // Takes the largest jump among the 110 before the seam and the 110 after it. Starting
            // i at 1 leaves out the seam itself, which would otherwise excuse its own click.
            nearby = std::max({nearby, step(n - 1 - i), step(n - 1 + i)});
        }
        // The allowance of 64 keeps a tiny jump from failing where the sound around the seam is
        // almost flat.
        EXPECT_LE(step(n - 1), nearby + 64)
            << name << " clicks at its loop seam: " << s.back() << " then " << s.front();
    }
}
