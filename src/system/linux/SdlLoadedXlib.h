#pragma once
// Xlib and its XCB as SDL loaded them: the game links none of its own, and a Wayland session
// may have none loaded at all. Only the functions the driver calls beside SDL on an X server.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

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

    // The XCB side of an Xlib connection, where a reply may be asked for and taken later.
    bool HasXcb() const { return XcbComplete; }
    xcb_connection_t* (*XcbConnection)(Display*) = nullptr;
    decltype(&xcb_get_input_focus) GetInputFocus = nullptr;
    decltype(&xcb_get_input_focus_reply) GetInputFocusReply = nullptr;
    decltype(&xcb_discard_reply) DiscardReply = nullptr;

private:
    void* Library;
    void* XlibXcb;
    void* Xcb;
    bool Complete = false;
    bool XcbComplete = false;
};
