#pragma once
// PNG files through libpng, for the screenshots and the desktop icons. Nothing in them
// depends on the time they were made, so the same picture gives the same bytes.

#include <cstdint>
#include <vector>

struct TPngPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // With alpha, 4 bytes a pixel (red, green, blue, alpha); otherwise 3. Rows from the top.
    bool Alpha = false;
    // Red, green and blue of up to 256 colours: then Pixels are one index a pixel, and
    // Alpha is not used.
    std::vector<std::uint8_t> Palette;
    std::vector<std::uint8_t> Pixels;
};

// The PNG file's bytes; raises std::invalid_argument when the pixels or the palette do not
// fit the picture, std::runtime_error when libpng cannot encode it.
std::vector<std::uint8_t> EncodePng(const TPngPicture& picture);
