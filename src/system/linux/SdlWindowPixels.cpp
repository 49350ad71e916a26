#include "drivers/sdl/SdlWindowPixels.h"

#include "system/linux/SdlLoadedXlib.h"

#include <SDL_syswm.h>

#include <cstdlib>

// SDL's update ends in XSync: the game's thread sleeps until the X server answers, once a
// frame. Here the changed rectangles go out as plain XPutImage requests and are flushed;
// Xlib copies the pixels into its requests as it sends them, so the next frame may write
// them at once, and an X error still reaches the handler SDL set. Each frame's requests end
// with a question whose answer the next frame takes: from a local server it came long ago
// and is there without a wait, while a slow link waits there, one frame behind at most, as
// SDL's update would have. The whole window (a new window, a toggle, new colours) goes by
// SDL's update, on the server's shared memory where it has some. On Wayland, or where SDL
// loaded no Xlib, everything does.
class TWindowPixels::TSystem {
public:
    explicit TSystem(SDL_Window* window) : SdlWindow(window) {}
    TSystem(const TSystem&) = delete;
    TSystem& operator=(const TSystem&) = delete;
    ~TSystem() { Forget(); }

    void Show(const SDL_Rect* rects, int count) {
        const SDL_Surface* out = SDL_GetWindowSurface(SdlWindow);
        XImage image{};
        if (out == nullptr || !Reach() || !Describe(*out, image)) {
            SDL_UpdateWindowSurfaceRects(SdlWindow, rects, count);
            return;
        }
        TakeAnswer();
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& r = rects[i];
            Xlib.PutImage(Connection, Target, Gc, &image, r.x, r.y, r.x, r.y,
                          static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
        }
        Question = Xlib.GetInputFocus(Xcb);
        Asked = true;
        Xlib.Flush(Connection);
    }

private:
    // The window's connection, depth and a GC of it, found again when SDL made a new window.
    bool Reach() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!Xlib.Usable() || !Xlib.HasXcb() || SDL_GetWindowWMInfo(SdlWindow, &info) != SDL_TRUE ||
            info.subsystem != SDL_SYSWM_X11) {
            return false;
        }
        if (Gc != nullptr && info.info.x11.display == Connection &&
            info.info.x11.window == Target) {
            return true;
        }
        Forget();
        XWindowAttributes attributes{};
        if (Xlib.GetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) ==
            0) {
            return false;
        }
        Connection = info.info.x11.display;
        Xcb = Xlib.XcbConnection(Connection);
        Target = info.info.x11.window;
        Depth = attributes.depth;
        Gc = Xlib.CreateGC(Connection, Target, 0, nullptr);
        return Gc != nullptr;
    }

    // The window surface's pixels as the image Xlib sends from; they stay SDL's.
    bool Describe(const SDL_Surface& out, XImage& image) const {
        image.width = out.w;
        image.height = out.h;
        image.format = ZPixmap;
        image.data = static_cast<char*>(out.pixels);
        image.byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_pad = 32;
        image.depth = Depth;
        image.bytes_per_line = out.pitch;
        // A 15-bit screen's pixels are 16 bits.
        image.bits_per_pixel = out.format->BytesPerPixel * 8;
        image.red_mask = out.format->Rmask;
        image.green_mask = out.format->Gmask;
        image.blue_mask = out.format->Bmask;
        return Xlib.InitImage(&image) != 0;
    }

    // The answer to the last frame's question: the server has done that frame's requests.
    void TakeAnswer() {
        if (Asked) {
            std::free(Xlib.GetInputFocusReply(Xcb, Question, nullptr));
            Asked = false;
        }
    }

    void Forget() {
        if (Asked) {
            Xlib.DiscardReply(Xcb, Question.sequence);
            Asked = false;
        }
        if (Gc != nullptr) {
            Xlib.FreeGC(Connection, Gc);
            Gc = nullptr;
        }
    }

    SDL_Window* const SdlWindow;
    const TLoadedXlib Xlib;
    ::Display* Connection = nullptr;
    ::Window Target = 0;
    int Depth = 0;
    GC Gc = nullptr;
    xcb_connection_t* Xcb = nullptr;
    xcb_get_input_focus_cookie_t Question{};
    bool Asked = false;
};

TWindowPixels::TWindowPixels(SDL_Window* window)
    : Window(window), System(std::make_unique<TSystem>(window)) {}

TWindowPixels::~TWindowPixels() = default;

void TWindowPixels::Show() {
    SDL_UpdateWindowSurface(Window);
}

void TWindowPixels::Show(const SDL_Rect* rects, int count) {
    System->Show(rects, count);
}
