#pragma once
// Windows icon files (.ico) whose images are PNG files, as every browser and Windows Vista
// on read them: a favicon of several sizes in one file.

#include <cstdint>
#include <vector>

struct TIcoImage {
    int Size = 0; // width and height, 1 to 256
    std::vector<std::uint8_t> Png;
};

// Raises std::invalid_argument for a size an icon's directory cannot hold.
std::vector<std::uint8_t> EncodeIco(const std::vector<TIcoImage>& images);
