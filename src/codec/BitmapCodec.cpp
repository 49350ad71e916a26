// Bitmap files through SDL's BMP reader, which needs no video and keeps the palette
// indices. We check the header ourselves first so that a corrupt file can never make SDL
// allocate a huge surface or read past the bytes.

#include "codec/BitmapCodec.h"

#include "codec/SdlMemory.h"
#include "platform/Errors.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12; // the old OS/2 header, 16-bit sizes
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t CompressionRgb = 0;
constexpr std::uint32_t CompressionBitFields = 3;
constexpr std::uint32_t CompressionAlphaBitFields = 6;

struct TRWopsCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
struct TSurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TRWopsPtr = std::unique_ptr<SDL_RWops, TRWopsCloser>;
using TSurfacePtr = std::unique_ptr<SDL_Surface, TSurfaceFreer>;

[[noreturn]] void Invalid(const std::string& reason) {
    throw EInvalidGraphic(reason);
}

// SDL failed on the bytes: they are bad, unless it was memory that ran out.
[[noreturn]] void InvalidAsSdlSays() {
    if (SdlRanOutOfMemory()) {
        throw std::bad_alloc();
    }
    Invalid(SDL_GetError());
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(ReadU32(bytes, at));
}

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Everything SDL would trust blindly: the signature, the size the file claims and, for
// uncompressed files, that all the rows it claims are really there (SDL pads a short last
// row silently).
void CheckHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        Invalid("not a bitmap");
    }
    if (bytes.size() > MaxBitmapFileBytes) {
        Invalid("too large: " + std::to_string(bytes.size()) + " bytes");
    }
    if (bytes.size() < FileHeaderSize + 4) {
        Invalid("truncated header");
    }
    const std::uint32_t infoSize = ReadU32(bytes, FileHeaderSize);
    if (infoSize != CoreHeaderSize && infoSize < InfoHeaderSize) {
        Invalid("unsupported header size " + std::to_string(infoSize));
    }
    if (infoSize > bytes.size() - FileHeaderSize) {
        Invalid("truncated header");
    }

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = CompressionRgb;
    if (infoSize == CoreHeaderSize) {
        width = ReadU16(bytes, 18);
        height = ReadU16(bytes, 20);
        bitCount = ReadU16(bytes, 24);
    } else {
        width = ReadI32(bytes, 18);
        height = ReadI32(bytes, 22);
        bitCount = ReadU16(bytes, 28);
        compression = ReadU32(bytes, 30);
    }
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0) {
        Invalid("invalid size: " + SizeText(width, height));
    }
    // Before anything is made for the pixels, RLE files included, whose size in the file
    // says nothing of the size they unpack to.
    if (width > MaxBitmapSide || rows > MaxBitmapSide || width * rows > MaxBitmapPixels) {
        Invalid("too large: " + SizeText(width, height) + ", more than the " +
                std::to_string(MaxBitmapSide) + " pixels a side or " +
                std::to_string(MaxBitmapPixels) + " pixels in all that a picture may have");
    }

    // SDL reads a short colour table as white without a word.
    if (bitCount >= 1 && bitCount <= 8) {
        const std::uint32_t used = infoSize == CoreHeaderSize ? 0 : ReadU32(bytes, 46);
        const std::uint64_t colours =
            used == 0 ? 1u << bitCount : std::min<std::uint32_t>(used, 256);
        const std::uint64_t entryBytes = infoSize == CoreHeaderSize ? 3 : 4;
        if (FileHeaderSize + infoSize + colours * entryBytes > bytes.size()) {
            Invalid("truncated colour table");
        }
    }
    if (compression == CompressionRgb || compression == CompressionBitFields ||
        compression == CompressionAlphaBitFields) {
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
        const std::uint64_t pixelOffset = ReadU32(bytes, 10);
        if (pixelOffset + static_cast<std::uint64_t>(rows) * stride > bytes.size()) {
            Invalid("truncated pixel data");
        }
    }
}

const std::uint8_t* Row(const SDL_Surface& surface, std::int32_t y) {
    return static_cast<const std::uint8_t*>(surface.pixels) +
           static_cast<std::ptrdiff_t>(y) * surface.pitch;
}

void CopyIndexed(const SDL_Surface& surface, TBitmapData& data) {
    const SDL_Palette& palette = *surface.format->palette;
    const int colours = std::min(palette.ncolors, static_cast<int>(data.Palette.size()));
    for (int i = 0; i < colours; ++i) {
        data.Palette[i] = {palette.colors[i].r, palette.colors[i].g, palette.colors[i].b, 0};
    }
    auto out = data.Pixels.begin();
    for (std::int32_t y = 0; y < surface.h; ++y) {
        out = std::copy_n(Row(surface, y), surface.w, out);
    }
}

void CopyTrueColour(const SDL_Surface& rgb, TBitmapData& data) {
    const std::size_t rowBytes = static_cast<std::size_t>(rgb.w) * 3;
    auto out = data.Pixels.begin();
    for (std::int32_t y = 0; y < rgb.h; ++y) {
        out = std::copy_n(Row(rgb, y), rowBytes, out);
    }
}

} // namespace

TBitmapData DecodeBitmapBytes(std::span<const std::uint8_t> bytes) {
    CheckHeader(bytes);

    // CheckHeader caps the size far below INT_MAX.
    const TRWopsPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) {
        InvalidAsSdlSays();
    }
    const TSurfacePtr surface(SDL_LoadBMP_RW(rw.get(), 0));
    if (!surface) {
        InvalidAsSdlSays();
    }
    if (surface->w <= 0 || surface->h <= 0 || surface->w > MaxBitmapSide ||
        surface->h > MaxBitmapSide) {
        Invalid("invalid size: " + SizeText(surface->w, surface->h));
    }

    TBitmapData data;
    data.Width = surface->w;
    data.Height = surface->h;
    const std::size_t pixels = static_cast<std::size_t>(data.Width) * data.Height;
    const SDL_PixelFormat& format = *surface->format;
    // SDL 2 widens 1- and 4-bit files to one index a byte; anything else it hands us is
    // turned into true colour below.
    if (format.palette != nullptr && format.BitsPerPixel == 8) {
        data.Indexed = true;
        data.Pixels.resize(pixels);
        CopyIndexed(*surface, data);
        return data;
    }

    const TSurfacePtr rgb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb) {
        InvalidAsSdlSays();
    }
    data.Indexed = false;
    data.Pixels.resize(pixels * 3);
    CopyTrueColour(*rgb, data);
    return data;
}
