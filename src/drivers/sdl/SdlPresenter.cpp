#include "drivers/sdl/SdlPresenter.h"

#include "drivers/sdl/SdlGl.h"
#include "drivers/sdl/SdlWindowPixels.h"
#include "platform/AlignedBytes.h"
#include "platform/DirtyTiles.h"
#include "platform/Presentation.h"
#include "platform/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct TRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TRendererPtr = std::unique_ptr<SDL_Renderer, TRendererDeleter>;
using TTexturePtr = std::unique_ptr<SDL_Texture, TTextureDeleter>;
struct TSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TSurfacePtr = std::unique_ptr<SDL_Surface, TSurfaceDeleter>;

SDL_Rect ToSdl(const TPlacement& placement) {
    return SDL_Rect{placement.X, placement.Y, placement.Width, placement.Height};
}

// All of out but inner.
void FillAround(SDL_Surface& out, const SDL_Rect& inner, Uint32 colour) {
    const int right = inner.x + inner.w;
    const int bottom = inner.y + inner.h;
    const SDL_Rect bands[] = {{0, 0, out.w, inner.y},
                              {0, bottom, out.w, out.h - bottom},
                              {0, inner.y, inner.x, inner.h},
                              {right, inner.y, out.w - right, inner.h}};
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            SDL_FillRect(&out, &band, colour);
        }
    }
}

// The GPU path: a streaming texture of the picture, the same scaled by a whole factor into a
// target texture, and that filtered to its place; Chocolate Doom's way to even pixels.
class TTexturePresenter : public TSdlPresenter {
public:
    TTexturePresenter(TRendererPtr renderer, TTexturePtr picture, const TDisplayMode& mode,
                      bool wholeFactors, std::string name)
        : Renderer(std::move(renderer)), Picture(std::move(picture)), Mode(mode),
          WholeFactors(wholeFactors), RendererName(std::move(name)),
          Lut(BuildPaletteLut(TPaletteEntries{})) {}

    void Present(const TSurface& visible) override {
        // A locked streaming texture holds no promise of its old pixels: all are written.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(Picture.get(), nullptr, &pixels, &pitch) == 0) {
            const std::int32_t w = std::min(visible.Width(), Mode.Width);
            const std::int32_t h = std::min(visible.Height(), Mode.Height);
            ExpandIndexed(visible.Pixels(), visible.Pitch(), static_cast<std::uint32_t*>(pixels),
                          pitch / 4, w, h, Lut.data());
            SDL_UnlockTexture(Picture.get());
        }
        int outWidth = 0;
        int outHeight = 0;
        SDL_GetRendererOutputSize(Renderer.get(), &outWidth, &outHeight);
        const TPlacement place =
            PlacePicture(Mode.Width, Mode.Height, outWidth, outHeight, WholeFactors);
        SDL_Texture* shown = Picture.get();
        if (!WholeFactors && place.Width != Mode.Width * place.Factor) {
            shown = Scaled(place.Factor);
        }
        SDL_Renderer* renderer = Renderer.get();
        // The whole output: a window that SDL resized itself (full screen without a window
        // manager) tells the renderer nothing.
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        const SDL_Rect to = ToSdl(place);
        SDL_RenderCopy(renderer, shown, nullptr, &to);
        SDL_RenderPresent(renderer);
    }

    // Every present draws the whole picture.
    void MarkForFullRedraw() override {}

    void Clear() override {
        SDL_SetRenderDrawColor(Renderer.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(Renderer.get());
        SDL_RenderPresent(Renderer.get());
    }

    void SetPalette(const TPaletteEntries& entries) override { Lut = BuildPaletteLut(entries); }

    std::string Name() const override { return "gpu (" + RendererName + ")"; }

private:
    // The picture scaled up by factor with sharp pixels, the texture that is then filtered.
    SDL_Texture* Scaled(std::int32_t factor) {
        if (!Intermediate || IntermediateFactor != factor) {
            Intermediate.reset(SDL_CreateTexture(Renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_TARGET, Mode.Width * factor,
                                                 Mode.Height * factor));
            IntermediateFactor = factor;
            if (!Intermediate) {
                return Picture.get();
            }
            SDL_SetTextureBlendMode(Intermediate.get(), SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(Intermediate.get(), SDL_ScaleModeLinear);
        }
        SDL_SetRenderTarget(Renderer.get(), Intermediate.get());
        SDL_RenderCopy(Renderer.get(), Picture.get(), nullptr, nullptr);
        SDL_SetRenderTarget(Renderer.get(), nullptr);
        return Intermediate.get();
    }

    TRendererPtr Renderer;
    TTexturePtr Picture;
    TTexturePtr Intermediate;
    std::int32_t IntermediateFactor = 0;
    TDisplayMode Mode;
    bool WholeFactors;
    std::string RendererName;
    TPaletteLut Lut;
};

// The software path: the window's own pixels, of 16 or 32 bits, of which only what changed
// is written. A window smaller than the picture gets it scaled down whole by SDL, from a
// surface of the picture's size.
class TSurfacePresenter : public TSdlPresenter {
public:
    TSurfacePresenter(SDL_Window* window, const TDisplayMode& mode)
        : Window(window), Pixels(window), Mode(mode) {}

    void Present(const TSurface& visible) override {
        SDL_Surface* window = SDL_GetWindowSurface(Window);
        if (window == nullptr || !Drawable(*window->format)) {
            return;
        }
        const bool shrink = window->w < Mode.Width || window->h < Mode.Height;
        if (shrink && (!Small || Small->format->format != window->format->format)) {
            Small.reset(SDL_CreateRGBSurfaceWithFormat(0, Mode.Width, Mode.Height, 0,
                                                       window->format->format));
            FullRedraw = true;
        }
        SDL_Surface* out = shrink ? Small.get() : window;
        if (out == nullptr) {
            return;
        }
        // The one place that decides a full redraw: whatever the window shows may not be
        // the picture last sent, or the picture's colours or size changed.
        const bool everything = FullRedraw || window != Last || window->w != LastWidth ||
                                window->h != LastHeight || out->format->format != LutFormat ||
                                visible.Width() != ShownWidth || visible.Height() != ShownHeight;
        if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) {
            return;
        }
        const TPlacement place = shrink
                                     ? TPlacement{0, 0, Mode.Width, Mode.Height, 1}
                                     : PlacePicture(Mode.Width, Mode.Height, out->w, out->h, true);
        if (everything) {
            if (out->format->format != LutFormat || LutStale) {
                MapPalette(*out->format);
            }
            // The picture covers its place whole; black around it. A window just remade is
            // pixels never touched, which cost most at their first write.
            const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
            if (shrink) {
                SDL_FillRect(window, nullptr, black);
            } else {
                FillAround(*window,
                           SDL_Rect{place.X, place.Y, visible.Width() * place.Factor,
                                    visible.Height() * place.Factor},
                           black);
            }
            Changes = TDirtyTiles(visible.Width(), visible.Height());
            Changes.AddAll();
            Shown = TAlignedBytes(static_cast<std::size_t>(visible.Width()) *
                                  static_cast<std::size_t>(visible.Height()));
            std::memcpy(Shown.data(), visible.Pixels(), Shown.size());
            ShownWidth = visible.Width();
            ShownHeight = visible.Height();
        } else {
            Changes.Clear();
            Changes.TakeDifferences(visible.Pixels(), Shown.data());
        }
        Rects.clear();
        for (const TRect& rect : Changes.Rects()) {
            Expand(visible, *out, place, rect);
        }
        if (SDL_MUSTLOCK(out)) {
            SDL_UnlockSurface(out);
        }
        if (shrink) {
            // As the GPU path places it: as large as the window allows, at its own aspect.
            if (!Rects.empty() || everything) {
                const TPlacement fit =
                    PlacePicture(Mode.Width, Mode.Height, window->w, window->h, false);
                SDL_Rect to = ToSdl(fit);
                SDL_BlitScaled(Small.get(), nullptr, window, &to);
                Pixels.Show();
            }
        } else if (everything) {
            Pixels.Show();
        } else if (!Rects.empty()) {
            Pixels.Show(Rects.data(), static_cast<int>(Rects.size()));
        }
        FullRedraw = false;
        Last = window;
        LastWidth = window->w;
        LastHeight = window->h;
    }

    void MarkForFullRedraw() override { FullRedraw = true; }

    void Clear() override {
        if (SDL_Surface* out = SDL_GetWindowSurface(Window)) {
            SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
            Pixels.Show();
        }
        FullRedraw = true;
    }

    void SetPalette(const TPaletteEntries& entries) override {
        Palette = entries;
        LutStale = true;
        FullRedraw = true;
    }

    std::string Name() const override { return "software"; }

    // The window's pixels are ones this presenter writes: 16 bits (15- and 16-bit screens)
    // or 32.
    static bool Drawable(const SDL_PixelFormat& format) {
        return format.BytesPerPixel == 2 || format.BytesPerPixel == 4;
    }

private:
    void MapPalette(const SDL_PixelFormat& format) {
        for (std::size_t i = 0; i < Lut.size(); ++i) {
            const TPaletteEntry& c = Palette[i];
            Lut[i] = SDL_MapRGB(&format, c.Red, c.Green, c.Blue);
        }
        LutFormat = format.format;
        LutStale = false;
    }

    // rect of the picture to its place on out, clipped where the window is smaller than it.
    void Expand(const TSurface& visible, SDL_Surface& out, const TPlacement& place, TRect rect) {
        const std::int32_t k = place.Factor;
        // Which pixels of the picture land on the window at all.
        const TRect onWindow{(0 - place.X + k - 1) / k, (0 - place.Y + k - 1) / k,
                             (out.w - place.X) / k, (out.h - place.Y) / k};
        if (!IntersectRect(rect, rect, onWindow) ||
            !IntersectRect(rect, rect, TRect{0, 0, visible.Width(), visible.Height()})) {
            return;
        }
        const std::int32_t x = place.X + rect.Left * k;
        const std::int32_t y = place.Y + rect.Top * k;
        const int bytes = out.format->BytesPerPixel;
        auto* pixels = static_cast<std::uint8_t*>(out.pixels) +
                       static_cast<std::ptrdiff_t>(y) * out.pitch + std::ptrdiff_t{x} * bytes;
        if (bytes == 2) {
            ExpandScaled(visible.Pixels(), visible.Pitch(),
                         reinterpret_cast<std::uint16_t*>(pixels), out.pitch / 2, rect.Left,
                         rect.Top, rect.Right, rect.Bottom, k, Lut.data());
        } else {
            ExpandScaled(visible.Pixels(), visible.Pitch(),
                         reinterpret_cast<std::uint32_t*>(pixels), out.pitch / 4, rect.Left,
                         rect.Top, rect.Right, rect.Bottom, k, Lut.data());
        }
        Rects.push_back(SDL_Rect{x, y, (rect.Right - rect.Left) * k, (rect.Bottom - rect.Top) * k});
    }

    SDL_Window* Window;
    TWindowPixels Pixels;
    TDisplayMode Mode;
    TPaletteEntries Palette{};
    TPaletteLut Lut{};
    bool LutStale = true;
    Uint32 LutFormat = 0;
    // The next present draws everything.
    bool FullRedraw = true;
    // The window surface drawn last, and its size then.
    SDL_Surface* Last = nullptr;
    int LastWidth = 0;
    int LastHeight = 0;
    // The picture at its own size, for a window smaller than it.
    TSurfacePtr Small;
    // The picture as the window has it, and where the one being presented differs.
    TAlignedBytes Shown;
    std::int32_t ShownWidth = 0;
    std::int32_t ShownHeight = 0;
    TDirtyTiles Changes;
    std::vector<SDL_Rect> Rects;
};

// The renderer's GL_RENDERER string; empty when it draws without GL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return "";
    }
    // The renderer's context is the current one right after it is made.
    return CurrentGlRenderer();
}

} // namespace

std::unique_ptr<TSdlPresenter> MakeTexturePresenter(SDL_Window* window, const TDisplayMode& mode,
                                                    bool wholeFactors) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // OpenGL first, which SDL would put after Direct3D on Windows: the probe's answer is
    // about GL. SDL_RENDER_DRIVER still has the last word, and SDL tries the others when GL
    // fails.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengl", SDL_HINT_DEFAULT);
    TRendererPtr renderer(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) {
        return nullptr;
    }
    const std::string name = GlRendererName(renderer.get());
    if (name.empty()) {
        return nullptr;
    }
    TTexturePtr picture(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, mode.Width, mode.Height));
    if (!picture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture.get(), SDL_ScaleModeNearest);
    return std::make_unique<TTexturePresenter>(std::move(renderer), std::move(picture), mode,
                                               wholeFactors, name);
}

std::unique_ptr<TSdlPresenter> MakeSurfacePresenter(SDL_Window* window, const TDisplayMode& mode,
                                                    bool /*wholeFactors*/) {
    const SDL_Surface* out = SDL_GetWindowSurface(window);
    if (out == nullptr) {
        return nullptr;
    }
    if (!TSurfacePresenter::Drawable(*out->format)) {
        SDL_SetError("the window's pixels have %d bytes each", out->format->BytesPerPixel);
        return nullptr;
    }
    return std::make_unique<TSurfacePresenter>(window, mode);
}
