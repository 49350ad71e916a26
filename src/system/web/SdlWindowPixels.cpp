#include "drivers/sdl/SdlWindowPixels.h"

#include <emscripten.h>

namespace {

// Rectangles (x, y, w, h, four ints each) of 4-byte pixels in the canvas's own byte order
// onto the canvas's 2D context, made opaque; none means all of them.
// clang-format off
EM_JS(void, PutOnCanvas, (const void* pixels, int width, int height, int pitch, const int* rects,
                          int count), {
    const canvas = Module.canvas;
    let shown = Module.brenolPixels;
    if (!shown || shown.canvas !== canvas || shown.image.width !== width ||
        shown.image.height !== height) {
        const context = canvas.getContext("2d");
        shown = {canvas: canvas, context: context, image: context.createImageData(width, height)};
        Module.brenolPixels = shown;
    }
    const to = new Uint32Array(shown.image.data.buffer);
    const put = function(x, y, w, h) {
        for (let row = y; row < y + h; ++row) {
            const from = (pixels + row * pitch) / 4 + x;
            const at = row * width + x;
            for (let i = 0; i < w; ++i) {
                to[at + i] = HEAPU32[from + i] | 0xff000000;
            }
        }
        shown.context.putImageData(shown.image, 0, 0, x, y, w, h);
    };
    if (count === 0) {
        put(0, 0, width, height);
    }
    for (let i = 0; i < count; ++i) {
        const at = (rects >> 2) + 4 * i;
        put(HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
    }
});
// clang-format on

void Put(SDL_Window* window, const SDL_Rect* rects, int count) {
    const SDL_Surface* out = SDL_GetWindowSurface(window);
    if (out != nullptr && out->format->BytesPerPixel == 4) {
        PutOnCanvas(out->pixels, out->w, out->h, out->pitch, reinterpret_cast<const int*>(rects),
                    count);
    }
}

} // namespace

// The canvas and its picture are kept on the page, in Module.brenolPixels.
class TWindowPixels::TSystem {};

TWindowPixels::TWindowPixels(SDL_Window* window) : Window(window) {}

TWindowPixels::~TWindowPixels() = default;

void TWindowPixels::Show() {
    Put(Window, nullptr, 0);
}

void TWindowPixels::Show(const SDL_Rect* rects, int count) {
    if (count > 0) {
        Put(Window, rects, count);
    }
}
