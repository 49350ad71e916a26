#pragma once
// A surface of 8-bit palette indices, the stand-in for a display surface. Every copy and
// fill is clipped to both surfaces, so no rectangle a caller passes can reach outside.

#include "platform/AlignedBytes.h"
#include "platform/Rect.h"

#include <cstdint>
#include <memory>

class TBitmap;
class TDisplay;
class TDirectDrawPalette;

// Flags of BltFast. We always wait, so BltFastWait only documents the call.
constexpr std::uint32_t BltFastWait = 0x10;
constexpr std::uint32_t BltFastSrcColorKey = 0x01;

// The result of Lock: the locked rectangle's first pixel and the bytes per row.
struct TLockedRect {
    std::uint8_t* Pixels = nullptr;
    std::int32_t Pitch = 0;
};

class TSurface {
public:
    TSurface(std::int32_t width, std::int32_t height);
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;
    ~TSurface();

    std::int32_t Width() const { return SurfaceWidth; }
    std::int32_t Height() const { return SurfaceHeight; }
    std::int32_t Pitch() const { return SurfaceWidth; }

    // Copies rect of source to (x, y); with BltFastSrcColorKey, source pixels equal to the
    // source's colour key are skipped.
    void BltFast(std::int32_t x, std::int32_t y, const TSurface& source, const TRect& rect,
                 std::uint32_t flags);
    // Fills rect with the palette index color.
    void ColorFill(const TRect& rect, std::uint8_t color);
    // The source colour key used by BltFast with BltFastSrcColorKey.
    void SetColorKey(std::uint8_t key);
    std::uint8_t ColorKey() const { return Key; }

    // rect must lie inside the surface; an empty lock has a null pointer.
    TLockedRect Lock(const TRect& rect);
    void Unlock(const TLockedRect& locked);

    // The copy of a loaded bitmap onto this surface: w x h pixels at (srcX, srcY) of the
    // bitmap to (x, y), mapped onto the display palette.
    void CopyFromBitmap(const TBitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t srcX,
                        std::int32_t srcY, std::int32_t w, std::int32_t h);

    // Read-only access for presenting, comparing and saving pictures; 64-byte aligned.
    const std::uint8_t* Pixels() const { return Bytes.data(); }
    // The whole picture counts as written.
    std::uint8_t* MutablePixels();
    std::uint8_t PixelAt(std::int32_t x, std::int32_t y) const;

    // The flip chain: the visible surface owns its back buffer and shows it on Flip.
    TSurface* GetAttachedSurface() { return Attached.get(); }
    void AttachBackBuffer(std::unique_ptr<TSurface> back, TDisplay* display);
    // The back buffer is shown; afterwards the back buffer holds the picture shown before.
    // The buffers exchange their pixels' storage, as a flip chain exchanges addresses:
    // nothing is copied.
    void Flip();
    // On the visible surface: the display's colours.
    void SetPalette(const TDirectDrawPalette& palette);

    // Counts every write to the picture and every flip: a display that remembers the count
    // it showed knows whether the picture changed since. Which pixels changed is the
    // display's own business.
    std::uint64_t WriteCount() const { return Writes; }

private:
    std::int32_t SurfaceWidth;
    std::int32_t SurfaceHeight;
    TAlignedBytes Bytes;
    std::uint64_t Writes = 0;
    std::uint8_t Key = 0;
    bool KeySet = false;
    std::unique_ptr<TSurface> Attached;
    // Set on the visible surface only: Flip presents through it.
    TDisplay* Display = nullptr;

public:
    // The display whose palette a bitmap copied onto this surface is mapped to.
    TDisplay* PaletteSource = nullptr;
};
