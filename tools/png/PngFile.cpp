/*
 * Encodes a picture held in memory as PNG bytes in memory, through libpng. EncodePng checks the
 * picture first, since libpng gets bare row pointers and cannot tell how long the buffer is. It
 * then points libpng's output at a vector through Append and lets WriteAll make the calls; a
 * libpng error comes back from there as false and leaves as an exception.
 */
#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

#include <stdexcept>

namespace {

// libpng calls this for each piece of output; the io pointer is the vector that EncodePng
// registered with png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// libpng's structures, freed however the encoding ends.
class TPngWriter {
public:
    TPngWriter()
        : Png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
          Info(Png != nullptr ? png_create_info_struct(Png) : nullptr) {
        // A constructor that throws gets no destructor call, so the write struct is freed by hand
        // here. This also covers a null Png, which libpng's destroy call ignores.
        if (Info == nullptr) {
            png_destroy_write_struct(&Png, nullptr);
            throw std::runtime_error("PNG: out of memory");
        }
    }
    // A copy would free the same structures twice.
    TPngWriter(const TPngWriter&) = delete;
    TPngWriter& operator=(const TPngWriter&) = delete;
    ~TPngWriter() { png_destroy_write_struct(&Png, &Info); }

    // Png must stay declared before Info: members are initialised in this order, and Info is
    // created from Png.
    png_structp Png;
    png_infop Info;
};

// libpng reports errors by longjmp: between the setjmp and the calls that may jump there
// are only libpng's calls, so no destructor is skipped.
bool WriteAll(png_structp png, png_infop info, const TPngPicture& picture, std::size_t rowBytes) {
    // Zero on the first pass; an error in a later libpng call lands here again with a nonzero
    // value.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // A palette wins over Alpha, matching the channel count in EncodePng.
    const bool indexed = !picture.Palette.empty();
    const int type = indexed         ? PNG_COLOR_TYPE_PALETTE
                     : picture.Alpha ? PNG_COLOR_TYPE_RGBA
                                     : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width),
                 static_cast<png_uint_32>(picture.Height), 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        std::vector<png_color> colours(picture.Palette.size() / 3);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = {picture.Palette[3 * i], picture.Palette[3 * i + 1],
                          picture.Palette[3 * i + 2]};
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        // Indices have no order that the filters could use: unfiltered rows pack best.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
    }
    // Writes the header and palette, so everything set above has to come before it.
    png_write_info(png, info);
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        // libpng takes rows as non-const pointers but only reads them.
        png_write_row(png, const_cast<png_bytep>(picture.Pixels.data() +
                                                 static_cast<std::size_t>(y) * rowBytes));
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const TPngPicture& picture) {
    const std::size_t colours = picture.Palette.size() / 3;
    const std::size_t channels = colours > 0 ? 1 : picture.Alpha ? 4 : 3;
    const auto rowBytes = static_cast<std::size_t>(picture.Width) * channels;
    // For example, a 2x2 picture with alpha and no palette has rows of 8 bytes and needs exactly
    // 16 bytes of pixels.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Pixels.size() != rowBytes * static_cast<std::size_t>(picture.Height)) {
        throw std::invalid_argument("PNG: the pixels do not match the picture's size");
    }
    // A 6-byte palette holds two colours, so only indices 0 and 1 pass.
    if (picture.Palette.size() % 3 != 0 || colours > 256 ||
        (colours > 0 && std::any_of(picture.Pixels.begin(), picture.Pixels.end(),
                                    [colours](std::uint8_t index) { return index >= colours; }))) {
        throw std::invalid_argument("PNG: the palette does not hold every pixel's colour");
    }
    std::vector<std::uint8_t> out;
    TPngWriter writer;
    png_set_write_fn(writer.Png, &out, Append, nullptr);
    if (!WriteAll(writer.Png, writer.Info, picture, rowBytes)) {
        throw std::runtime_error("PNG: libpng could not encode the picture");
    }
    return out;
}
