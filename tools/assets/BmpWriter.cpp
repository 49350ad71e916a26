/*
 * Builds a whole bitmap file in memory, then hands the bytes to WriteFileBytes. The headers state
 * sizes and offsets worked out beforehand, so the bytes that follow must match them exactly, in
 * this order.
 */
#include "BmpWriter.h"

#include "ByteWriter.h"

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t ColourTableSize = 256 * 4;

} // namespace

std::vector<std::uint8_t> EncodeBitmap(const TCanvas& canvas, const TPalette& palette) {
    const auto width = static_cast<std::uint32_t>(canvas.Width());
    const auto height = static_cast<std::uint32_t>(canvas.Height());
    // Rounds up to a multiple of 4: a width of 82 gives 84, so two padding bytes end each row.
    const std::uint32_t stride = (width + 3) / 4 * 4;
    // 14 + 40 + 1024 = 1078. An 82x50 picture adds 84 * 50 = 4200 bytes, making a file of 5278.
    const std::uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + ColourTableSize;
    const std::uint32_t imageSize = stride * height;

    TByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(pixelOffset + imageSize);
    out.U32(0);
    out.U32(pixelOffset);

    out.U32(InfoHeaderSize);
    out.I32(static_cast<std::int32_t>(width));
    out.I32(static_cast<std::int32_t>(height)); // positive: rows stored bottom-up
    out.U16(1);                                 // planes
    out.U16(8);                                 // bits a pixel
    out.U32(0);                                 // no compression
    out.U32(imageSize);
    out.I32(2835); // 72 dpi
    out.I32(2835);
    out.U32(256);
    out.U32(256);

    // Entries are stored blue first with a zero fourth byte. There must be 256 of them, or the
    // pixels would not start at pixelOffset.
    for (const TRgb& colour : palette.Colours()) {
        out.U8(colour.B);
        out.U8(colour.G);
        out.U8(colour.R);
        out.U8(0);
    }
    for (int row = canvas.Height() - 1; row >= 0; --row) {
        for (int column = 0; column < canvas.Width(); ++column) {
            out.U8(canvas.At(column, row));
        }
        for (std::uint32_t pad = width; pad < stride; ++pad) {
            out.U8(0);
        }
    }
    return out.Bytes();
}

void WriteBitmap(const std::string& path, const TCanvas& canvas, const TPalette& palette) {
    WriteFileBytes(path, EncodeBitmap(canvas, palette));
}
