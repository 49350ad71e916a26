#include "platform/Surface.h"

#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Palette.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A copy of w x h pixels from (sx, sy) of a source to (dx, dy) of a destination, after
// clipping to both; computed in 64 bits so that no coordinate can overflow.
struct TClippedCopy {
    std::int64_t SrcX, SrcY, DstX, DstY, W, H;
    bool Empty() const { return W <= 0 || H <= 0; }
};

TClippedCopy ClipCopy(std::int64_t dstX, std::int64_t dstY, std::int64_t dstW, std::int64_t dstH,
                      const TRect& rect, std::int64_t srcW, std::int64_t srcH) {
    std::int64_t sx = rect.Left, sy = rect.Top;
    std::int64_t w = std::int64_t{rect.Right} - rect.Left;
    std::int64_t h = std::int64_t{rect.Bottom} - rect.Top;
    auto clipLow = [](std::int64_t& pos, std::int64_t& other, std::int64_t& size) {
        if (pos < 0) {
            size += pos;
            other -= pos;
            pos = 0;
        }
    };
    clipLow(sx, dstX, w);
    clipLow(sy, dstY, h);
    clipLow(dstX, sx, w);
    clipLow(dstY, sy, h);
    w = std::min({w, srcW - sx, dstW - dstX});
    h = std::min({h, srcH - sy, dstH - dstY});
    return {sx, sy, dstX, dstY, w, h};
}

// Sixteen pixels at a time; the compilers we build with (g++, clang++, emscripten's) make one
// vector instruction of each operation, or plain code where there are none.
using TPixels16 = std::uint8_t __attribute__((vector_size(16)));

template <std::size_t N> void Copy(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, N);
}

// Copies the pixels of a row that are not key: the keyed copy is what every sprite of every
// frame costs, mostly rows of 16 pixels or fewer.
void KeyedCopyRow(std::uint8_t* to, const std::uint8_t* from, std::size_t w, std::uint8_t key) {
    std::size_t i = 0;
    if (w >= 16) {
        TPixels16 keys;
        std::memset(&keys, key, sizeof keys);
        for (; i + 16 <= w; i += 16) {
            TPixels16 source, target;
            std::memcpy(&source, from + i, 16);
            std::memcpy(&target, to + i, 16);
            const auto transparent = reinterpret_cast<TPixels16>(source == keys);
            target = (target & transparent) | (source & ~transparent);
            std::memcpy(to + i, &target, 16);
        }
    }
    if (i + 8 <= w) {
        constexpr std::uint64_t Ones = 0x0101010101010101ull;
        constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;
        std::uint64_t source, target;
        std::memcpy(&source, from + i, 8);
        std::memcpy(&target, to + i, 8);
        // The high bit of each byte of differs is set where the source is not the key.
        const std::uint64_t x = source ^ (Ones * key);
        const std::uint64_t differs = ((x & Low7) + Low7) | x;
        const std::uint64_t mask = ((differs >> 7) & Ones) * 0xFF;
        target = (source & mask) | (target & ~mask);
        std::memcpy(to + i, &target, 8);
        i += 8;
    }
    for (; i < w; ++i) {
        if (from[i] != key) {
            to[i] = from[i];
        }
    }
}

// Copies a row between two different surfaces. Most rows are a sprite's few dozen pixels,
// for which a call of memcpy costs more than the copy itself: two chunks that overlap in
// the middle cover any width from one chunk's to two chunks'.
void CopyRow(std::uint8_t* to, const std::uint8_t* from, std::size_t w) {
    if (w >= 64) {
        std::memcpy(to, from, w);
    } else if (w >= 32) {
        Copy<32>(to, from);
        if (w > 32) {
            Copy<32>(to + w - 32, from + w - 32);
        }
    } else if (w >= 16) {
        Copy<16>(to, from);
        if (w > 16) {
            Copy<16>(to + w - 16, from + w - 16);
        }
    } else if (w >= 8) {
        Copy<8>(to, from);
        if (w > 8) {
            Copy<8>(to + w - 8, from + w - 8);
        }
    } else if (w >= 4) {
        Copy<4>(to, from);
        if (w > 4) {
            Copy<4>(to + w - 4, from + w - 4);
        }
    } else {
        for (std::size_t i = 0; i < w; ++i) {
            to[i] = from[i];
        }
    }
}

} // namespace

TSurface::TSurface(std::int32_t width, std::int32_t height)
    : SurfaceWidth(std::max(width, 0)), SurfaceHeight(std::max(height, 0)),
      Bytes(static_cast<std::size_t>(SurfaceWidth) * static_cast<std::size_t>(SurfaceHeight)) {}

std::uint8_t* TSurface::MutablePixels() {
    ++Writes;
    return Bytes.data();
}

TSurface::~TSurface() {
    if (Display != nullptr) {
        Display->SetVisibleSurface(nullptr);
    }
}

void TSurface::SetPalette(const TDirectDrawPalette& palette) {
    if (PaletteSource != nullptr) {
        PaletteSource->SetPalette(palette.GetEntries());
    }
}

std::uint8_t TSurface::PixelAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= SurfaceWidth || y >= SurfaceHeight) {
        return 0;
    }
    return Bytes.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(SurfaceWidth) +
                        static_cast<std::size_t>(x)];
}

void TSurface::BltFast(std::int32_t x, std::int32_t y, const TSurface& source, const TRect& rect,
                       std::uint32_t flags) {
    const TClippedCopy c = ClipCopy(x, y, SurfaceWidth, SurfaceHeight, rect, source.SurfaceWidth,
                                    source.SurfaceHeight);
    if (c.Empty()) {
        return;
    }
    ++Writes;
    const bool keyed = (flags & BltFastSrcColorKey) != 0 && source.KeySet;
    const std::uint8_t key = source.Key;
    const auto w = static_cast<std::size_t>(c.W);
    const std::uint8_t* from = source.Pixels() + c.SrcY * source.SurfaceWidth + c.SrcX;
    std::uint8_t* to = Bytes.data() + c.DstY * SurfaceWidth + c.DstX;
    const std::size_t fromPitch = static_cast<std::size_t>(source.SurfaceWidth);
    const std::size_t toPitch = static_cast<std::size_t>(SurfaceWidth);
    if (keyed) {
        for (std::int64_t row = 0; row < c.H; ++row, from += fromPitch, to += toPitch) {
            KeyedCopyRow(to, from, w, key);
        }
    } else if (&source == this) {
        // A copy within one surface may overlap itself: only memmove keeps that defined.
        for (std::int64_t row = 0; row < c.H; ++row, from += fromPitch, to += toPitch) {
            std::memmove(to, from, w);
        }
    } else {
        for (std::int64_t row = 0; row < c.H; ++row, from += fromPitch, to += toPitch) {
            CopyRow(to, from, w);
        }
    }
}

void TSurface::ColorFill(const TRect& rect, std::uint8_t color) {
    const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.Right, SurfaceWidth);
    const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, SurfaceHeight);
    if (right <= left || bottom <= top) {
        return;
    }
    ++Writes;
    for (std::int64_t row = top; row < bottom; ++row) {
        std::memset(Bytes.data() + row * SurfaceWidth + left, color,
                    static_cast<std::size_t>(right - left));
    }
}

void TSurface::SetColorKey(std::uint8_t key) {
    Key = key;
    KeySet = true;
}

TLockedRect TSurface::Lock(const TRect& rect) {
    TRect inside;
    if (!IntersectRect(inside, rect, TRect{0, 0, SurfaceWidth, SurfaceHeight}) || inside != rect) {
        return {};
    }
    ++Writes;
    return {Bytes.data() + static_cast<std::size_t>(rect.Top) * SurfaceWidth + rect.Left,
            SurfaceWidth};
}

void TSurface::Unlock(const TLockedRect&) {}

void TSurface::CopyFromBitmap(const TBitmap& bitmap, std::int32_t x, std::int32_t y,
                              std::int32_t srcX, std::int32_t srcY, std::int32_t w,
                              std::int32_t h) {
    ++Writes;
    const TPaletteEntries* palette =
        PaletteSource != nullptr ? PaletteSource->CurrentPalette() : nullptr;
    bitmap.CopyTo(Bytes.data(), SurfaceWidth, SurfaceWidth, SurfaceHeight, x, y, srcX, srcY, w, h,
                  palette);
}

void TSurface::AttachBackBuffer(std::unique_ptr<TSurface> back, TDisplay* display) {
    Attached = std::move(back);
    Display = display;
    PaletteSource = display;
    if (Display != nullptr) {
        Display->SetVisibleSurface(this);
    }
}

void TSurface::Flip() {
    if (Attached) {
        std::swap(Bytes, Attached->Bytes);
        ++Writes;
    }
    if (Display != nullptr) {
        Display->Present();
    }
}
