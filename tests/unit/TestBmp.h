/*
 * Turns a description of a picture into the bytes of a whole bitmap file. MakeBmp first gets the
 * pixel data, from RleRows or from BmpRow a row at a time, since the headers need its size, and
 * then puts the headers and colour table in front. The description is not checked: Pixels must
 * hold Width * Height entries, or three times as many above 8 bits.
 */
#pragma once
// Writes small Windows bitmap files in memory for the tests.

#include "platform/Palette.h"

#include <cstdint>
#include <vector>

struct TTestBmp {
    int Bits = 8; // 1, 4, 8, 24 or 32
    std::int32_t Width = 1;
    std::int32_t Height = 1;
    bool TopDown = false;
    bool Rle = false;                   // RLE8, or RLE4 when Bits is 4
    std::vector<TPaletteEntry> Palette; // written as the colour table, its size in biClrUsed
    // Top row first: one index a pixel when Bits <= 8, else R, G, B a pixel.
    std::vector<std::uint8_t> Pixels;
};

// Low byte first, as the format wants. It writes over bytes already there, so out must be long
// enough.
inline void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    PutU16(out, at, value & 0xFFFF);
    PutU16(out, at + 2, value >> 16);
}

inline std::vector<std::uint8_t> BmpRow(const TTestBmp& bmp, std::int32_t y) {
    std::vector<std::uint8_t> row;
    if (bmp.Bits <= 8) {
        const int perByte = 8 / bmp.Bits;
        // Rounds up to whole bytes: 3 pixels of 4 bits take (3 + 1) / 2 = 2.
        row.assign(static_cast<std::size_t>((bmp.Width + perByte - 1) / perByte), 0);
        for (std::int32_t x = 0; x < bmp.Width; ++x) {
            // The leftmost pixel takes the highest bits: with 4 bits the shifts are 4, then 0. An
            // index too large for Bits would spill into its neighbour.
            const int shift = 8 - bmp.Bits * (x % perByte + 1);
            row[x / perByte] |= static_cast<std::uint8_t>(bmp.Pixels[y * bmp.Width + x] << shift);
        }
    } else {
        for (std::int32_t x = 0; x < bmp.Width; ++x) {
            const std::uint8_t* rgb = &bmp.Pixels[(y * bmp.Width + x) * 3];
            // The file stores blue first, while Pixels holds red first.
            row.insert(row.end(), {rgb[2], rgb[1], rgb[0]});
            if (bmp.Bits == 32) {
                row.push_back(0);
            }
        }
    }
    return row;
}

// Runs of one index, each row closed by an end-of-line, the whole by end-of-bitmap.
inline std::vector<std::uint8_t> RleRows(const TTestBmp& bmp) {
    std::vector<std::uint8_t> out;
    for (std::int32_t i = 0; i < bmp.Height; ++i) {
        // Rows go bottom up whatever TopDown says, so leave it false when Rle is set.
        const std::int32_t y = bmp.Height - 1 - i;
        for (std::int32_t x = 0; x < bmp.Width;) {
            const std::uint8_t index = bmp.Pixels[y * bmp.Width + x];
            std::uint8_t run = 0;
            // The count is one byte, so a run of 300 becomes 255 and 45. At least one pixel is
            // taken each time, which is what moves the outer loop on.
            while (x < bmp.Width && run < 255 && bmp.Pixels[y * bmp.Width + x] == index) {
                ++run;
                ++x;
            }
            // An RLE4 run alternates between the two halves of its code byte; equal halves, such
            // as 0x55, repeat one index.
            const std::uint8_t code =
                bmp.Bits == 4 ? static_cast<std::uint8_t>(index << 4 | index) : index;
            out.insert(out.end(), {run, code});
        }
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

inline std::vector<std::uint8_t> MakeBmp(const TTestBmp& bmp) {
    std::vector<std::uint8_t> data;
    if (bmp.Rle) {
        data = RleRows(bmp);
    } else {
        for (std::int32_t i = 0; i < bmp.Height; ++i) {
            std::vector<std::uint8_t> row = BmpRow(bmp, bmp.TopDown ? i : bmp.Height - 1 - i);
            // Rows are padded to a multiple of 4 bytes: 5 becomes 8.
            row.resize((row.size() + 3) / 4 * 4, 0);
            data.insert(data.end(), row.begin(), row.end());
        }
    }
    // File header, info header, then 4 bytes a colour: two colours put the pixels at 62.
    const std::size_t offset = 14 + 40 + bmp.Palette.size() * 4;
    std::vector<std::uint8_t> out(offset);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, static_cast<std::uint32_t>(offset + data.size()));
    PutU32(out, 10, static_cast<std::uint32_t>(offset));
    PutU32(out, 14, 40);
    PutU32(out, 18, static_cast<std::uint32_t>(bmp.Width));
    // A negative height marks the rows as stored top first.
    PutU32(out, 22, static_cast<std::uint32_t>(bmp.TopDown ? -bmp.Height : bmp.Height));
    PutU16(out, 26, 1);
    PutU16(out, 28, static_cast<std::uint32_t>(bmp.Bits));
    // Compression: 0 is none, 1 is RLE8, 2 is RLE4.
    PutU32(out, 30, bmp.Rle ? (bmp.Bits == 4 ? 2 : 1) : 0);
    PutU32(out, 34, static_cast<std::uint32_t>(data.size()));
    PutU32(out, 46, static_cast<std::uint32_t>(bmp.Palette.size()));
    for (std::size_t i = 0; i < bmp.Palette.size(); ++i) {
        const TPaletteEntry& c = bmp.Palette[i];
        // The table starts after the 14 + 40 header bytes; each entry's fourth byte stays 0.
        const std::size_t at = 54 + i * 4;
        out[at] = c.Blue;
        out[at + 1] = c.Green;
        out[at + 2] = c.Red;
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
