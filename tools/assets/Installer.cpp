#include "Installer.h"

#include "Bird.h"
#include "Scenery.h"
#include "Sprites.h"

#include <cmath>

namespace {

// The part of the 640x480 background whose top-left corner is (left, top).
TCanvas Crop(const TCanvas& screen, int left, int top, int width, int height) {
    TCanvas part(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            part.Set(x, y, screen.At(left + x, top + y));
        }
    }
    return part;
}

TCanvas Bird(const TPalette& palette, TBirdPose pose, double scale) {
    return DrawBird(palette, pose, static_cast<int>(std::ceil(BirdWidth * scale)),
                    static_cast<int>(std::ceil(BirdHeight * scale)), scale, {0.0, 0.0});
}

} // namespace

TCanvas DrawInstallerSide(const TPalette& palette) {
    // From the sky down to the fence: a cloud, trees on the hills, the meadow.
    TCanvas side = Crop(DrawBackground(palette), 20, 120, InstallerSideWidth, InstallerSideHeight);
    side.Blit(Bird(palette, {TWings::Up, true}, 1.5), 24, 70);
    side.Blit(DrawFly(palette, true), 10, 84);
    side.Blit(DrawFly(palette, false), 120, 40);
    side.Blit(DrawFly(palette, true), 96, 170);
    return side;
}

TCanvas DrawInstallerHeader(const TPalette& palette) {
    TCanvas header =
        Crop(DrawBackground(palette), 470, 96, InstallerHeaderWidth, InstallerHeaderHeight);
    header.Blit(Bird(palette, {TWings::Down, false}, 0.9), 70, 8);
    header.Blit(DrawFly(palette, true), 30, 20);
    return header;
}
