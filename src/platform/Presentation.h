#pragma once
// How a driver shows the game's picture on an output of any size, and which way it takes.

#include <cstdint>
#include <string_view>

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

// Whether GL's renderer string names a rasterizer that draws on the processor (llvmpipe,
// softpipe, swrast and the like), where drawing into the window's own pixels costs less
// than a GL texture.
bool IsSoftwareRasterizer(std::string_view glRenderer);
