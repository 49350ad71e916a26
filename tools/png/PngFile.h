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
    std::vector<std::uint8_t> Pixels;
};

// The PNG file's bytes; raises std::runtime_error when libpng cannot encode the picture.
std::vector<std::uint8_t> EncodePng(const TPngPicture& picture);
