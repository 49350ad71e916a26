#pragma once
// The game's single 256-colour palette: index 0 is the transparent key, the rest are ramps
// from dark to light so that every picture can shade and dither within one colour family.

#include <array>
#include <cstdint>

struct TRgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
};

// A run of palette entries ordered from dark to light.
class TRamp {
public:
    TRamp() = default;
    TRamp(int first, int count);

    int Count() const { return FCount; }
    // The entry at step (clamped into the ramp).
    std::uint8_t operator[](int step) const;
    std::uint8_t Darkest() const { return (*this)[0]; }
    std::uint8_t Lightest() const { return (*this)[FCount - 1]; }
    bool Holds(std::uint8_t index) const { return index >= FFirst && index < FFirst + FCount; }
    // The entry for a brightness in [0, 1], ordered-dithered between neighbouring steps at
    // pixel (x, y) so gradients come out smooth rather than banded.
    std::uint8_t Shade(double level, int x, int y) const;

private:
    int FFirst = 1;
    int FCount = 1;
};

struct TRamps {
    TRamp Sky, Cloud, Hill, Foliage, Meadow, Earth, Wood;
    TRamp BirdBody, BirdBelly, Beak, Mouth;
    TRamp FlyBody, FlyEye, FlyWing;
    TRamp Dropping, Gold, Ink, Grey;
    TRamp FlowerRed, FlowerYellow, FlowerWhite, FlowerViolet;
};

// Palette index 0: never a visible colour; sprites use it as their see-through key.
constexpr std::uint8_t Transparent = 0;

class TPalette {
public:
    TPalette();

    const std::array<TRgb, 256>& Colours() const { return FColours; }
    const TRamps& Ramps() const { return FRamps; }

private:
    std::array<TRgb, 256> FColours{};
    TRamps FRamps;
};
