#pragma once
// Brenol, the bird: a navy songbird with a cream belly and an orange beak, facing left.
// Drawn in an 82x50 space: beak at the left edge, feet on the bottom row.

#include "Canvas.h"
#include "Palette.h"
#include "Shapes.h"

enum class TWings { Up, Down };

struct TBirdPose {
    TWings Wings = TWings::Up;
    bool BeakOpen = false;
};

constexpr int BirdWidth = 82;
constexpr int BirdHeight = 50;
// The catch mask sits this many rows below the top of the bird.
constexpr int MouthTop = 4;
constexpr int MouthHeight = 46;

// The bird in a width x height picture, bird space scaled by scale and moved by offset.
TCanvas DrawBird(const TPalette& palette, TBirdPose pose, int width, int height, double scale,
                 TPoint offset);
inline TCanvas DrawBird(const TPalette& palette, TBirdPose pose) {
    return DrawBird(palette, pose, BirdWidth, BirdHeight, 1.0, {0.0, 0.0});
}

// The catching area of the open beak, MouthTop rows down from the bird's top: non-zero where
// a fly counts as caught.
TCanvas DrawMouthMask(const TPalette& palette);
