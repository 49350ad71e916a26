#include "drivers/sdl/SdlWindowManager.h"

#include "system/linux/SdlLoadedXlib.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace {

// None where no client ever named it.
Atom Existing(const TLoadedXlib& xlib, Display* display, const char* name) {
    return xlib.InternAtom(display, name, True);
}

// The root window's property name, a list of type, holds wanted (None: anything).
bool RootListsAtom(const TLoadedXlib& xlib, Display* display, const char* name, Atom type,
                   Atom wanted) {
    const Atom property = Existing(xlib, display, name);
    if (property == None) {
        return false;
    }
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (xlib.GetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, type,
                               &actualType, &format, &count, &after, &data) != Success) {
        return false;
    }
    bool found = false;
    if (data != nullptr && actualType == type && format == 32) {
        // Xlib hands out 32-bit items as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = wanted == None || items[i] == wanted;
        }
    }
    if (data != nullptr) {
        xlib.Free(data);
    }
    return found;
}

} // namespace

bool WindowManagerTakesFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        // A Wayland compositor answers.
        return true;
    }
    const TLoadedXlib xlib;
    if (!xlib.Usable()) {
        return true;
    }
    // A window manager of today's desktops names itself on the root window and lists the
    // full-screen state among what it supports.
    Display* display = info.info.x11.display;
    const Atom fullScreen = Existing(xlib, display, "_NET_WM_STATE_FULLSCREEN");
    return fullScreen != None &&
           RootListsAtom(xlib, display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, None) &&
           RootListsAtom(xlib, display, "_NET_SUPPORTED", XA_ATOM, fullScreen);
}
