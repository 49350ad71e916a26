#pragma once
// What the display engine's tests share: a headless application whose display is a small
// 8-bit mode, sprites made from pictures written as rows of characters, and bitmap files
// written to a folder of the test's own.

#include "engine/KaSprite2.h"
#include "platform/DirectDraw.h"
#include "platform/Surface.h"

#include "TestBmp.h"
#include "TestFolder.h"
#include "drivers/headless/HeadlessRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TPixels = std::vector<std::uint8_t>;

// '.' is index 0, '1'..'9' are 1..9, 'a'..'z' are 10..35.
inline std::uint8_t PixelOf(char c) {
    if (c >= '1' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return 0;
}

inline TPixels PixelsOf(const TSurface& surface) {
    return TPixels(surface.Pixels(),
                   surface.Pixels() + static_cast<std::size_t>(surface.Width()) * surface.Height());
}

inline void Fill(TSurface& surface, std::uint8_t index) {
    surface.ColorFill(TRect{0, 0, surface.Width(), surface.Height()}, index);
}

// Neighbouring pixels differ and none is 0, so a misplaced copy always shows.
inline void FillPattern(TSurface& surface, std::uint32_t seed = 0) {
    std::uint8_t* pixels = surface.MutablePixels();
    for (std::int32_t y = 0; y < surface.Height(); ++y) {
        for (std::int32_t x = 0; x < surface.Width(); ++x) {
            pixels[static_cast<std::size_t>(y) * surface.Width() + x] =
                static_cast<std::uint8_t>(100 + (x * 7 + y * 13 + seed * 31) % 150);
        }
    }
}

// A picture painted onto a copy of a screen's pixels the plain way, one pixel at a time,
// to check the engine's clipping against: pixels of index key are skipped, none when key
// is past 255.
inline void PaintReference(TPixels& screen, std::int32_t screenWidth, std::int32_t screenHeight,
                           const TPixels& picture, std::int32_t width, std::int32_t height,
                           std::int64_t x, std::int64_t y, std::uint32_t key) {
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t col = 0; col < width; ++col) {
            const std::int64_t tx = x + col, ty = y + row;
            const std::uint8_t pixel = picture[static_cast<std::size_t>(row) * width + col];
            if (tx < 0 || ty < 0 || tx >= screenWidth || ty >= screenHeight ||
                (key <= 255 && pixel == key)) {
                continue;
            }
            screen[static_cast<std::size_t>(ty) * screenWidth + static_cast<std::size_t>(tx)] =
                pixel;
        }
    }
}

class TEngineFixture : public ::testing::Test, protected THeadlessRig {
protected:
    static constexpr std::int32_t ScreenWidth = 32;
    static constexpr std::int32_t ScreenHeight = 24;

    void SetUp() override {
        Driver.HeadlessScreen().SetMode(TDisplayMode{ScreenWidth, ScreenHeight, 8});
    }

    // A sprite with the picture of rows (all of one length) and the key.
    std::unique_ptr<TKaSprite> MakeSprite(const std::vector<std::string>& rows,
                                          std::uint32_t key = NoColorKey, std::int32_t x = 0,
                                          std::int32_t y = 0) {
        const auto height = static_cast<std::int32_t>(rows.size());
        const auto width = height == 0 ? 0 : static_cast<std::int32_t>(rows[0].size());
        TPixels pixels;
        for (const std::string& row : rows) {
            for (const char c : row) {
                pixels.push_back(PixelOf(c));
            }
        }
        return MakeSprite(width, height, pixels, key, x, y);
    }

    std::unique_ptr<TKaSprite> MakeSprite(std::int32_t width, std::int32_t height,
                                          const TPixels& pixels, std::uint32_t key = NoColorKey,
                                          std::int32_t x = 0, std::int32_t y = 0) {
        auto sprite = std::make_unique<TKaSprite>(DirectDraw);
        sprite->SetSize(width, height);
        std::copy(pixels.begin(), pixels.end(), sprite->Image->MutablePixels());
        sprite->SetColorKey(key);
        sprite->MoveTo(x, y);
        return sprite;
    }

    std::unique_ptr<TSurface> MakeSurface(std::uint8_t fill, std::int32_t width = ScreenWidth,
                                          std::int32_t height = ScreenHeight) {
        auto surface = DirectDraw.CreateSurface(width, height);
        Fill(*surface, fill);
        return surface;
    }

    // A path in this test's own folder.
    std::string TempPath(const std::string& name) const { return Folder.File(name); }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return Folder.WriteFile(name, bytes);
    }

    TDirectDraw DirectDraw{Driver.Display()};

private:
    const TTestFolder Folder;
};
