#include "platform/drivers/sdl/SdlWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

// Xlib as SDL loaded it: the game links none of its own, and a Wayland session may have
// none loaded at all.
class TLoadedXlib {
public:
    TLoadedXlib() : Library(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
        if (Library != nullptr) {
            InternAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(Library, "XInternAtom"));
            GetWindowProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(
                dlsym(Library, "XGetWindowProperty"));
            Free = reinterpret_cast<decltype(&XFree)>(dlsym(Library, "XFree"));
        }
    }
    TLoadedXlib(const TLoadedXlib&) = delete;
    TLoadedXlib& operator=(const TLoadedXlib&) = delete;
    ~TLoadedXlib() {
        if (Library != nullptr) {
            dlclose(Library);
        }
    }

    bool Usable() const {
        return InternAtom != nullptr && GetWindowProperty != nullptr && Free != nullptr;
    }

    // The root window's property name, a list of type, holds wanted (None: anything).
    bool RootListsAtom(Display* display, const char* name, Atom type, Atom wanted) const {
        const Atom property = Existing(display, name);
        if (property == None) {
            return false;
        }
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (GetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, type,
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
            Free(data);
        }
        return found;
    }

    // None where no client ever named it.
    Atom Existing(Display* display, const char* name) const {
        return InternAtom(display, name, True);
    }

private:
    void* Library;
    decltype(&XInternAtom) InternAtom = nullptr;
    decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&XFree) Free = nullptr;
};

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
    const Atom fullScreen = xlib.Existing(display, "_NET_WM_STATE_FULLSCREEN");
    return fullScreen != None &&
           xlib.RootListsAtom(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, None) &&
           xlib.RootListsAtom(display, "_NET_SUPPORTED", XA_ATOM, fullScreen);
}
