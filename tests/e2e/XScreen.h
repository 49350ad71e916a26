#pragma once
// The X server's picture of the whole screen, read on a connection of the test's own. The
// X headers stay in XScreen.cpp: their macros collide with much else.

#include <cstdint>
#include <vector>

struct TScreenPicture {
    int Width = 0;
    int Height = 0;
    // 0xRRGGBB a pixel, rows from the top.
    std::vector<std::uint32_t> Pixels;

    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

// Empty when there is no display.
TScreenPicture ReadScreen();
