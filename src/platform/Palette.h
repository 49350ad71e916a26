#pragma once
// The 256 colours of the 8-bit display, and the palette object made of them.

#include <array>
#include <cstdint>

struct TPaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Flags = 0;

    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

using TPaletteEntries = std::array<TPaletteEntry, 256>;

// What the display object makes of entries and the visible surface shows them through.
class TDirectDrawPalette {
public:
    explicit TDirectDrawPalette(const TPaletteEntries& entries) : Entries(entries) {}
    const TPaletteEntries& GetEntries() const { return Entries; }

private:
    TPaletteEntries Entries;
};
