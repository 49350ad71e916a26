/*
 * Packs finished PNG files into one .ico byte stream: a 6-byte header, a 16-byte directory entry
 * for each image, then the PNG data itself. The first loop writes the entries with running
 * offsets; the second appends the data and must keep the same order for those offsets to hold.
 */
#include "IcoWriter.h"

#include "ByteWriter.h"

#include <stdexcept>
#include <string>

std::vector<std::uint8_t> EncodeIco(const std::vector<TIcoImage>& images) {
    constexpr std::uint32_t HeaderSize = 6;
    constexpr std::uint32_t EntrySize = 16;
    TByteWriter out;
    out.U16(0);
    out.U16(1); // an icon, not a cursor
    out.U16(static_cast<std::uint16_t>(images.size()));
    // Image data starts after the whole directory: with three images the first offset is 6 + 16 *
    // 3 = 54.
    std::uint32_t offset = HeaderSize + EntrySize * static_cast<std::uint32_t>(images.size());
    for (const TIcoImage& image : images) {
        if (image.Size < 1 || image.Size > 256) {
            throw std::invalid_argument("an icon image of " + std::to_string(image.Size) +
                                        " pixels does not fit an .ico file");
        }
        // 0 stands for 256 in the one byte the directory has for each side.
        const auto side = static_cast<std::uint8_t>(image.Size % 256);
        out.U8(side);
        out.U8(side);
        out.U8(0); // no palette
        out.U8(0);
        out.U16(1);  // planes
        out.U16(32); // bits a pixel
        out.U32(static_cast<std::uint32_t>(image.Png.size()));
        out.U32(offset);
        offset += static_cast<std::uint32_t>(image.Png.size());
    }
    std::vector<std::uint8_t> bytes = out.Bytes();
    for (const TIcoImage& image : images) {
        bytes.insert(bytes.end(), image.Png.begin(), image.Png.end());
    }
    return bytes;
}
