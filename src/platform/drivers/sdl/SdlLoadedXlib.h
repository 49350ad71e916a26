#pragma once
// Xlib as SDL loaded it: the game links none of its own, and a Wayland session may have none
// loaded at all. Only the functions the driver calls beside SDL on an X server.

#include <X11/Xlib.h>

class TLoadedXlib {
public:
    TLoadedXlib();
    TLoadedXlib(const TLoadedXlib&) = delete;
    TLoadedXlib& operator=(const TLoadedXlib&) = delete;
    ~TLoadedXlib();

    // Every function below is there.
    bool Usable() const { return Complete; }

    decltype(&XInternAtom) InternAtom = nullptr;
    decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&XFree) Free = nullptr;
    decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
    decltype(&XCreateGC) CreateGC = nullptr;
    decltype(&XFreeGC) FreeGC = nullptr;
    decltype(&XInitImage) InitImage = nullptr;
    decltype(&XPutImage) PutImage = nullptr;
    decltype(&XFlush) Flush = nullptr;

private:
    void* Library;
    bool Complete = false;
};
