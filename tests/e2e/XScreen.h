#pragma once
// The X server's picture of the whole screen, read on a connection of the test's own. The
// X headers stay in XScreen.cpp: their macros collide with much else.

#include <cstdint>
#include <vector>

struct TScreenPicture {
    int Width = 0;
    int Height = 0;
    int Depth = 0;
    // 0xRRGGBB a pixel, rows from the top.
    std::vector<std::uint32_t> Pixels;

    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

struct SDL_Window;

// Empty when there is no display.
TScreenPicture ReadScreen();

// Waits until the X server has done all that window's program asked of it: a GL swap is
// sent to the server, not waited for, and the screen is read on a connection of its own.
void WaitForServer(SDL_Window* window);

// Where the window's own pixels start on the screen, as the X server has it now: inside a
// window manager's frame, SDL learns of it only from later events.
bool WindowOnScreen(SDL_Window* window, int& x, int& y);
