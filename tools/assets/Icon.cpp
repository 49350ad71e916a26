#include "Icon.h"

#include "Bird.h"
#include "ByteWriter.h"
#include "IcoWriter.h"
#include "Scenery.h"

#include "png/PngFile.h"

#include <string>
#include <vector>

namespace {

constexpr int IconSize = 64;

// The icon's scene in a size x size picture whose middle IconSize square is the icon itself.
TCanvas DrawIconScene(const TPalette& palette, int size) {
    const int margin = (size - IconSize) / 2;
    TCanvas icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The sky from just above the hills, where it is palest behind the bird.
            icon.Set(x, y, SkyAt(palette, x - margin, 150 + (y - margin) * 2));
        }
    }
    const TRamp grass = palette.Ramps().Meadow;
    const int meadow = 54 + margin;
    for (int y = meadow; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.Set(x, y, grass.Shade(0.75 - 0.05 * (y - meadow), x - margin, y - margin));
        }
    }
    // A portrait: head, beak and raised wing fill the icon; the tail runs off its edge.
    const double scale = 1.18;
    icon.Blit(
        DrawBird(palette, {TWings::Up, false}, size, size, scale, {1.0 + margin, 4.0 + margin}), 0,
        0);
    return icon;
}

std::vector<std::uint8_t> ScaledPng(const TCanvas& icon, const TPalette& palette, int size) {
    TPngPicture picture;
    picture.Width = picture.Height = size;
    picture.Alpha = true;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t index = icon.At(x * icon.Width() / size, y * icon.Height() / size);
            const TRgb colour = palette.Colours()[index];
            const std::uint8_t alpha = index == Transparent ? 0 : 255;
            picture.Pixels.insert(picture.Pixels.end(), {colour.R, colour.G, colour.B, alpha});
        }
    }
    return EncodePng(picture);
}

} // namespace

TCanvas DrawIcon(const TPalette& palette) {
    return DrawIconScene(palette, IconSize);
}

TCanvas DrawMaskableIcon(const TPalette& palette) {
    // The launcher's mask may take all but the middle 80%.
    return DrawIconScene(palette, IconSize * 5 / 4);
}

void WriteIcons(const std::filesystem::path& folder, const TCanvas& icon, const TCanvas& maskable,
                const TPalette& palette) {
    for (const int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::create_directories(folder / name);
        WriteFileBytes((folder / name / "brenol.png").string(), ScaledPng(icon, palette, size));
    }
    std::vector<TIcoImage> favicon;
    for (const int size : {16, 32, 48}) {
        favicon.push_back({size, ScaledPng(icon, palette, size)});
    }
    WriteFileBytes((folder / "brenol.ico").string(), EncodeIco(favicon));
    WriteFileBytes((folder / "brenol-maskable.png").string(),
                   ScaledPng(maskable, palette, maskable.Width() * 6));
}
