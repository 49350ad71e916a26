/*
 * Turns an indexed surface and its palette into the complete bytes of an image in memory, then
 * writes them to disk in one go. The BMP path keeps one index a pixel and stores the colour table;
 * the PNG path looks each pixel up and stores its colour. The PNG bytes are built from the inside
 * out: filtered rows, then a zlib stream around them, then checksummed chunks. Both encoders
 * append to growing byte vectors, so the order of the calls is the layout of the file.
 */
#include "Shot.h"

#include "platform/Surface.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace {

// Low byte first, as BMP and the deflate block lengths need; bits above the low 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// PNG lengths, sizes and CRCs, and the zlib checksum, have the high byte first.
void Put32BigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

bool EndsWithPng(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    // The case is ignored, so "A.PNG" counts too.
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

void PngChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the CRC also covers the four type bytes; start is
    // therefore taken after the length. IEND has length 0 but still a CRC over its type.
    Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32BigEndian(out, Crc32(out.data() + start, out.size() - start));
}

} // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and on exit lets a caller pass an earlier result as crc to continue over
    // the next piece of data. With size 0 the given crc comes back unchanged.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the
        // result. The single byte 97 gives a = 98 and b = 98, hence 0x00620062.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodeBmp(const TSurface& surface, const TPaletteEntries& palette) {
    const auto width = static_cast<std::uint32_t>(surface.Width());
    const auto height = static_cast<std::uint32_t>(surface.Height());
    // BMP rows fill whole groups of 4 bytes: width 5 takes 8, width 640 stays 640.
    const std::uint32_t rowSize = (width + 3) / 4 * 4;
    // 1078 bytes, also written as the offset of the pixels, so the palette loop must emit exactly
    // 256 entries.
    const std::uint32_t headers = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(headers + rowSize * height);
    out.push_back('B');
    out.push_back('M');
    Put32(out, headers + rowSize * height);
    Put32(out, 0);
    Put32(out, headers);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height); // bottom-up
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0); // no compression
    Put32(out, rowSize * height);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 256);
    Put32(out, 0);
    for (const TPaletteEntry& entry : palette) {
        out.push_back(entry.Blue);
        out.push_back(entry.Green);
        out.push_back(entry.Red);
        out.push_back(0);
    }
    const std::uint8_t* pixels = surface.Pixels();
    // Testing before the decrement lets the unsigned row reach 0 without wrapping, and a height of
    // 0 writes no rows.
    for (std::uint32_t row = height; row-- > 0;) {
        const std::uint8_t* line = pixels + static_cast<std::size_t>(row) * surface.Pitch();
        out.insert(out.end(), line, line + width);
        out.insert(out.end(), rowSize - width, 0);
    }
    return out;
}

std::vector<std::uint8_t> EncodePng(const TSurface& surface, const TPaletteEntries& palette) {
    const auto width = static_cast<std::uint32_t>(surface.Width());
    const auto height = static_cast<std::uint32_t>(surface.Height());
    std::vector<std::uint8_t> raw;
    // One filter byte precedes each row's colours: 640 by 480 gives 1921 * 480 = 922080 bytes.
    raw.reserve((width * 3 + 1) * height);
    const std::uint8_t* pixels = surface.Pixels();
    for (std::uint32_t row = 0; row < height; ++row) {
        raw.push_back(0); // filter: none
        const std::uint8_t* line = pixels + static_cast<std::size_t>(row) * surface.Pitch();
        for (std::uint32_t x = 0; x < width; ++x) {
            const TPaletteEntry& entry = palette[line[x]];
            raw.push_back(entry.Red);
            raw.push_back(entry.Green);
            raw.push_back(entry.Blue);
        }
    }

    // zlib with stored blocks: no compressor needed, and any viewer reads it.
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    constexpr std::size_t maxBlock = 65535;
    std::size_t offset = 0;
    // A stored block holds at most 65535 bytes, so those 922080 make 14 full blocks and a last one
    // of 4590. The body runs at least once because even an empty picture needs a final block.
    do {
        const std::size_t size = std::min(maxBlock, raw.size() - offset);
        const bool last = offset + size == raw.size();
        zlib.push_back(last ? 1 : 0);
        Put16(zlib, static_cast<std::uint32_t>(size));
        // The length is repeated with its bits inverted, which decoders check.
        Put16(zlib, static_cast<std::uint32_t>(~size & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                    raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    } while (offset < raw.size());
    // The checksum covers the unpacked rows, not the block headers.
    Put32BigEndian(zlib, Adler32(raw.data(), raw.size()));

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32BigEndian(header, width);
    Put32BigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", zlib);
    PngChunk(out, "IEND", {});
    return out;
}

void WriteShot(const std::string& fileName, const TSurface& surface,
               const TPaletteEntries& palette) {
    const std::vector<std::uint8_t> bytes =
        EndsWithPng(fileName) ? EncodePng(surface, palette) : EncodeBmp(surface, palette);
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // A failed open, write or flush leaves the stream in error, so one test after close catches
    // all three.
    if (!file) {
        throw std::runtime_error("cannot write " + fileName);
    }
}
