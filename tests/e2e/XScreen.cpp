/*
 * Reads the X root window into plain RGB pixels and answers where an SDL window lies on it.
 * ReadScreen opens and closes its own connection, while the other two functions borrow the one SDL
 * holds for the window. A test therefore calls WaitForServer before ReadScreen, since requests on
 * two connections have no order between them.
 */
#include "XScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace {

// A colour of the screen's visual, widened to 8 bits as a screen shows it.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    // With no bits set, countr_zero gives the full width of the type, and shifting by that is
    // undefined.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const auto value = static_cast<std::uint32_t>((pixel & mask) >> shift);
    if (bits >= 8) {
        // Wider channels keep their top bits: 10-bit 1023 >> 2 is 255.
        return value >> (bits - 8);
    }
    // The top bits are repeated below, so that full stays full: a 5-bit 31 gives 31 << 3 | 31 >>
    // 2, or 248 | 7 = 255. Six bits shift by 2 and 4.
    return (value << (8 - bits) | value >> (2 * bits - 8 > 0 ? 2 * bits - 8 : 0)) & 0xFF;
}

} // namespace

TScreenPicture ReadScreen() {
    TScreenPicture picture;
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return picture;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    if (XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
        // The visual belongs to the connection, so its masks must be used before XCloseDisplay. If
        // XGetImage fails, the picture keeps its zero size.
        const Visual& visual = *attributes.visual;
        picture.Depth = attributes.depth;
        picture.Width = attributes.width;
        picture.Height = attributes.height;
        picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) * picture.Height);
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                picture.Pixels.push_back(Channel(pixel, visual.red_mask) << 16 |
                                         Channel(pixel, visual.green_mask) << 8 |
                                         Channel(pixel, visual.blue_mask));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

void WaitForServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the rest, so it has to be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        // False leaves the events already queued on this connection for SDL to read.
        XSync(info.info.x11.display, False);
    }
}

bool WindowOnScreen(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    Window child = 0;
    // Translates the window's own corner (0, 0) to root coordinates. Zero means the two windows
    // are on different screens.
    return XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0,
                                 &x, &y, &child) != 0;
}
