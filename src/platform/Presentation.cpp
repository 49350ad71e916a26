#include "platform/Presentation.h"

#include <algorithm>

TPlacement PlacePicture(std::int32_t width, std::int32_t height, std::int32_t outWidth,
                        std::int32_t outHeight, bool wholeOnly) {
    TPlacement placement;
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) {
        return placement;
    }
    placement.Factor = std::max(1, std::min(outWidth / width, outHeight / height));
    std::int64_t w = std::int64_t{width} * placement.Factor;
    std::int64_t h = std::int64_t{height} * placement.Factor;
    if (!wholeOnly) {
        // The side that fills the output decides; the other keeps the aspect.
        if (std::int64_t{outWidth} * height <= std::int64_t{outHeight} * width) {
            w = outWidth;
            h = std::int64_t{outWidth} * height / width;
        } else {
            h = outHeight;
            w = std::int64_t{outHeight} * width / height;
        }
    }
    placement.Width = static_cast<std::int32_t>(w);
    placement.Height = static_cast<std::int32_t>(h);
    // A picture larger than a tiny output hangs over its edges evenly.
    placement.X = static_cast<std::int32_t>((outWidth - w) / 2);
    placement.Y = static_cast<std::int32_t>((outHeight - h) / 2);
    return placement;
}
