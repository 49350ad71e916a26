#pragma once
// How a driver shows the game's picture on an output of any size, and which way it takes.

#include <cstdint>

// Where the picture goes on the output, in the output's pixels.
struct TPlacement {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // The largest whole number by which the picture fits, at least 1.
    std::int32_t Factor = 1;
};

// The picture of width x height centred on an output of outWidth x outHeight: scaled by
// Factor with wholeOnly, which keeps every pixel the same size, and otherwise as large as
// the output allows at the picture's own aspect.
TPlacement PlacePicture(std::int32_t width, std::int32_t height, std::int32_t outWidth,
                        std::int32_t outHeight, bool wholeOnly);

// How the player wants the picture to reach the screen; a driver with one way only ignores it.
enum class TRendererChoice {
    // The GPU where there is one, the window's own pixels where GL is only software.
    Auto,
    Gpu,
    Software,
};
