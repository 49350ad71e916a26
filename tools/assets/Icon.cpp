/*
 * Paints the icon in layers, sky, then grass, then bird, and exports it as PNG files in several
 * sizes. Palette indices become RGBA only at export, so the drawing itself stays within the shared
 * palette.
 */
#include "Icon.h"

#include "Bird.h"
#include "ByteWriter.h"
#include "Scenery.h"

#include "png/PngFile.h"

#include <string>

TCanvas DrawIcon(const TPalette& palette) {
    constexpr int Size = 64;
    TCanvas icon(Size, Size);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // The sky from just above the hills, where it is palest behind the bird.
            icon.Set(x, y, SkyAt(palette, x, 150 + y * 2));
        }
    }
    const TRamp grass = palette.Ramps().Meadow;
    // Covers the sky in the last ten rows, darkening from level 0.75 at row 54 to 0.3 at row 63.
    for (int y = 54; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            icon.Set(x, y, grass.Shade(0.75 - 0.05 * (y - 54), x, y));
        }
    }
    // A portrait: head, beak and raised wing fill the icon; the tail runs off its edge.
    const double scale = 1.18;
    icon.Blit(DrawBird(palette, {TWings::Up, false}, Size, Size, scale, {1.0, 4.0}), 0, 0);
    return icon;
}

void WriteIcons(const std::filesystem::path& folder, const TCanvas& icon, const TPalette& palette) {
    for (const int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        // A fresh picture for each size, because the pixels are appended and must number size *
        // size.
        TPngPicture picture;
        picture.Width = picture.Height = size;
        picture.Alpha = true;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Integer division picks the nearest source pixel up or left. For the 64 pixel
                // icon, size 16 takes every fourth pixel and size 512 repeats each one eight
                // times.
                const std::uint8_t index =
                    icon.At(x * icon.Width() / size, y * icon.Height() / size);
                const TRgb colour = palette.Colours()[index];
                const std::uint8_t alpha = index == Transparent ? 0 : 255;
                picture.Pixels.insert(picture.Pixels.end(), {colour.R, colour.G, colour.B, alpha});
            }
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::create_directories(folder / name);
        WriteFileBytes((folder / name / "brenol.png").string(), EncodePng(picture));
    }
}
