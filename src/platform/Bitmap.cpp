/*
 * Holds one decoded picture and copies parts of it into 8-bit palette buffers. CopyTo clips each
 * axis separately with Clip, then takes one of two routes: indexed pixels go through a 256-entry
 * map built once per call, while true-colour pixels, three bytes each, are matched through a cache
 * that lasts for the call. Both routes rely on NearestIndex where colours have to be matched.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <unordered_map>

namespace {

// Compares only the three colour components; whatever else an entry holds does not make two
// palettes differ.
bool SameColours(const TPaletteEntries& a, const TPaletteEntries& b) {
    return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
        return x.Red == y.Red && x.Green == y.Green && x.Blue == y.Blue;
    });
}

// Squared RGB distance; the first of equally near colours wins.
std::uint8_t NearestIndex(const TPaletteEntries& palette, int red, int green, int blue) {
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].Red - red;
        const int dg = palette[i].Green - green;
        const int db = palette[i].Blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// One axis of the copy after clipping to both the picture and the buffer.
struct TSpan {
    std::int64_t Src = 0;
    std::int64_t Dst = 0;
    std::int64_t Length = 0;
};

TSpan Clip(std::int64_t src, std::int64_t dst, std::int64_t length, std::int64_t srcSize,
           std::int64_t dstSize) {
    // Both starts advance by the same skip, so source and target pixels stay paired. With src 0,
    // dst -3, length 10, srcSize 10 and dstSize 5, skip is 3, src becomes 3, dst 0 and the length
    // min(7, 7, 5) = 5.
    const std::int64_t skip = std::max<std::int64_t>({0, -src, -dst});
    src += skip;
    dst += skip;
    length = std::min({length - skip, srcSize - src, dstSize - dst});
    // A start beyond either end makes the length negative; it becomes 0, the value CopyTo tests
    // for.
    return {src, dst, std::max<std::int64_t>(length, 0)};
}

} // namespace

void TBitmap::LoadFromFile(std::string_view gameName) {
    Data = ReadBitmapFile(gameName);
}

void TBitmap::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string_view gameName) {
    Data = DecodeBitmap(bytes, gameName);
}

void TBitmap::CopyTo(std::uint8_t* dst, std::int32_t pitch, std::int32_t dstWidth,
                     std::int32_t dstHeight, std::int32_t dstX, std::int32_t dstY,
                     std::int32_t srcX, std::int32_t srcY, std::int32_t w, std::int32_t h,
                     const TPaletteEntries* displayPalette) const {
    // With a pitch below dstWidth, neighbouring rows would overlap and the last could run past the
    // buffer.
    if (dst == nullptr || pitch < dstWidth) {
        return;
    }
    const TSpan xs = Clip(srcX, dstX, w, Data.Width, dstWidth);
    const TSpan ys = Clip(srcY, dstY, h, Data.Height, dstHeight);
    if (xs.Length == 0 || ys.Length == 0) {
        return;
    }
    const TPaletteEntries& target = displayPalette != nullptr ? *displayPalette : Data.Palette;
    auto dstRow = [&](std::int64_t y) {
        return dst + static_cast<std::ptrdiff_t>((ys.Dst + y) * pitch + xs.Dst);
    };
    auto srcOffset = [&](std::int64_t y, std::int64_t bytesPerPixel) {
        return static_cast<std::size_t>(((ys.Src + y) * Data.Width + xs.Src) * bytesPerPixel);
    };

    if (Data.Indexed) {
        std::array<std::uint8_t, 256> map{};
        // Equal palettes must bypass the search: if entries 2 and 7 hold the same colour,
        // NearestIndex would turn index 7 into 2. Otherwise the map costs 256 searches per call,
        // however small the area, and each pixel is then a single lookup.
        const bool same = displayPalette == nullptr || SameColours(Data.Palette, target);
        for (std::size_t i = 0; i < map.size(); ++i) {
            const TPaletteEntry& c = Data.Palette[i];
            map[i] =
                same ? static_cast<std::uint8_t>(i) : NearestIndex(target, c.Red, c.Green, c.Blue);
        }
        for (std::int64_t y = 0; y < ys.Length; ++y) {
            const std::uint8_t* src = Data.Pixels.data() + srcOffset(y, 1);
            std::transform(src, src + xs.Length, dstRow(y),
                           [&](std::uint8_t index) { return map[index]; });
        }
        return;
    }

    // A picture has few distinct colours; look each up once.
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    for (std::int64_t y = 0; y < ys.Length; ++y) {
        const std::uint8_t* src = Data.Pixels.data() + srcOffset(y, 3);
        std::uint8_t* out = dstRow(y);
        for (std::int64_t x = 0; x < xs.Length; ++x, src += 3) {
            // One distinct key per colour: bytes 1, 2, 3 give 0x010203.
            const std::uint32_t key = (static_cast<std::uint32_t>(src[0]) << 16) |
                                      (static_cast<std::uint32_t>(src[1]) << 8) | src[2];
            auto [it, added] = cache.try_emplace(key, 0);
            if (added) {
                it->second = NearestIndex(target, src[0], src[1], src[2]);
            }
            out[x] = it->second;
        }
    }
}
