#pragma once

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
