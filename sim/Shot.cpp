/*
 * Turns an 8-bit surface and a palette into the bytes of an image file and writes them out.
 * WriteShot chooses the format by file name and has the whole file built in memory before it opens
 * the output, so a failure while encoding leaves an existing file as it was. Both formats step
 * through the surface by its pitch but copy only the width, which keeps row padding out of the
 * picture.
 */
#include "Shot.h"

#include "platform/Surface.h"
#include "png/PngFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace {

// Low byte first, as BMP wants: 0x1234 goes out as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Short names are turned away first, because size() - 4 would wrap round. Case does not matter:
// "a.PNG" counts.
bool EndsWithPng(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

// The picture as the surface holds it: its indices and the palette they name.
TPngPicture IndexedPicture(const TSurface& surface, const TPaletteEntries& palette) {
    TPngPicture picture;
    picture.Width = surface.Width();
    picture.Height = surface.Height();
    for (const TPaletteEntry& entry : palette) {
        picture.Palette.insert(picture.Palette.end(), {entry.Red, entry.Green, entry.Blue});
    }
    picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) * picture.Height);
    for (std::int32_t row = 0; row < picture.Height; ++row) {
        const std::uint8_t* line =
            surface.Pixels() + static_cast<std::size_t>(row) * surface.Pitch();
        picture.Pixels.insert(picture.Pixels.end(), line, line + picture.Width);
    }
    return picture;
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const TSurface& surface, const TPaletteEntries& palette) {
    const auto width = static_cast<std::uint32_t>(surface.Width());
    const auto height = static_cast<std::uint32_t>(surface.Height());
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 8, a width of 640 stays
    // 640.
    const std::uint32_t rowSize = (width + 3) / 4 * 4;
    // File header, info header and 256 palette entries of four bytes: 1078, which is also where
    // the pixels begin.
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
    // The test comes before the decrement, so the unsigned row runs from height - 1 down to 0 and
    // a height of 0 writes nothing.
    for (std::uint32_t row = height; row-- > 0;) {
        const std::uint8_t* line = pixels + static_cast<std::size_t>(row) * surface.Pitch();
        out.insert(out.end(), line, line + width);
        out.insert(out.end(), rowSize - width, 0);
    }
    return out;
}

void WriteShot(const std::string& fileName, const TSurface& surface,
               const TPaletteEntries& palette) {
    const std::vector<std::uint8_t> bytes = EndsWithPng(fileName)
                                                ? EncodePng(IndexedPicture(surface, palette))
                                                : EncodeBmp(surface, palette);
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a late write error,
    // as well as a failed open.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + fileName);
    }
}
