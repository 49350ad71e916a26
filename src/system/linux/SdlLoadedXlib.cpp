/*
 * Takes hold of X libraries already in the process and looks up their functions by name. With
 * RTLD_NOLOAD, dlopen returns null instead of loading a library, so a session without X leaves
 * null handles. The constructor sets two independent flags, which callers check before using the
 * pointers.
 */
#include "system/linux/SdlLoadedXlib.h"

#include <dlfcn.h>
#include <initializer_list>

namespace {

template <typename T> bool Find(void* library, const char* name, T& function) {
    function = reinterpret_cast<T>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

TLoadedXlib::TLoadedXlib()
    : Library(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)),
      XlibXcb(dlopen("libX11-xcb.so.1", RTLD_LAZY | RTLD_NOLOAD)),
      Xcb(dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
    // The null tests come first because glibc's dlsym takes a null handle as RTLD_DEFAULT and
    // would search the whole program.
    XcbComplete = XlibXcb != nullptr && Xcb != nullptr &&
                  Find(XlibXcb, "XGetXCBConnection", XcbConnection) &&
                  Find(Xcb, "xcb_get_input_focus", GetInputFocus) &&
                  Find(Xcb, "xcb_get_input_focus_reply", GetInputFocusReply) &&
                  Find(Xcb, "xcb_discard_reply", DiscardReply);
    if (Library == nullptr) {
        return;
    }
    Complete = Find(Library, "XInternAtom", InternAtom) &&
               Find(Library, "XGetWindowProperty", GetWindowProperty) &&
               Find(Library, "XFree", Free) &&
               Find(Library, "XGetWindowAttributes", GetWindowAttributes) &&
               Find(Library, "XCreateGC", CreateGC) && Find(Library, "XFreeGC", FreeGC) &&
               Find(Library, "XInitImage", InitImage) && Find(Library, "XPutImage", PutImage) &&
               Find(Library, "XFlush", Flush);
}

TLoadedXlib::~TLoadedXlib() {
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which one dlclose gives back.
    for (void* library : {Library, XlibXcb, Xcb}) {
        if (library != nullptr) {
            dlclose(library);
        }
    }
}
