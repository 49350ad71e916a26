/*
 * Borrows the Xlib already loaded in the process and looks up its functions by name; callers need
 * Usable to be true before they call through the pointers.
 */
#include "platform/drivers/sdl/SdlLoadedXlib.h"

#include <dlfcn.h>

namespace {

template <typename T> bool Find(void* library, const char* name, T& function) {
    function = reinterpret_cast<T>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

// RTLD_NOLOAD yields null instead of loading the library; on success it adds a reference, which
// the destructor gives back.
TLoadedXlib::TLoadedXlib() : Library(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    if (Library == nullptr) {
        return;
    }
    // The chain stops at the first missing name, so the pointers after it stay null.
    Complete = Find(Library, "XInternAtom", InternAtom) &&
               Find(Library, "XGetWindowProperty", GetWindowProperty) &&
               Find(Library, "XFree", Free) &&
               Find(Library, "XGetWindowAttributes", GetWindowAttributes) &&
               Find(Library, "XCreateGC", CreateGC) && Find(Library, "XFreeGC", FreeGC) &&
               Find(Library, "XInitImage", InitImage) && Find(Library, "XPutImage", PutImage) &&
               Find(Library, "XFlush", Flush);
}

TLoadedXlib::~TLoadedXlib() {
    if (Library != nullptr) {
        dlclose(Library);
    }
}
