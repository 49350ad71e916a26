#include "Icon.h"

#include "Bird.h"
#include "Scenery.h"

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
