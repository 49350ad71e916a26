/*
 * Lays out the 256-colour palette as consecutive ramps and picks dithered shades from them. The
 * TPalette constructor fills the colours through a TRampBuilder, which returns a TRamp holding
 * just a first index and a count. Drawing code then asks a ramp for a step or a shade and gets a
 * palette index, not a colour.
 */
#include "Palette.h"

#include "Dither.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <vector>

TRamp::TRamp(int first, int count) : FFirst(first), FCount(count) {}

std::uint8_t TRamp::operator[](int step) const {
    // Steps beyond either end give the end colour, so an index never strays into a neighbouring
    // ramp.
    const int clamped = std::clamp(step, 0, FCount - 1);
    return static_cast<std::uint8_t>(FFirst + clamped);
}

std::uint8_t TRamp::Shade(double level, int x, int y) const {
    // The threshold decides which pixels round up. In a 14-step ramp, level 0.5 gives 6.5, so half
    // the pixels of an 8x8 block get step 6 and half step 7. Level 1 stays on the last step
    // because thresholds are below 1.
    const double position = std::clamp(level, 0.0, 1.0) * (FCount - 1) + BayerThreshold(x, y);
    return (*this)[static_cast<int>(std::floor(position))];
}

namespace {

// Hands out consecutive palette entries, each ramp interpolated through its key colours.
class TRampBuilder {
public:
    explicit TRampBuilder(std::array<TRgb, 256>& colours) : FColours(colours) {}

    // Spreads the keys evenly over count entries, with the first and last key landing on the ends.
    // It needs at least two keys, since key.size() - 2 would wrap around for one.
    TRamp Add(int count, std::initializer_list<TRgb> keys) {
        if (FNext + count > 256) {
            throw std::logic_error("palette ramps need more than 256 entries");
        }
        const std::vector<TRgb> key(keys);
        for (int step = 0; step < count; ++step) {
            const double t = count == 1 ? 0.0 : static_cast<double>(step) / (count - 1);
            const double scaled = t * static_cast<double>(key.size() - 1);
            // The last step falls exactly on the last key. The limit keeps low + 1 inside the
            // list, and f becomes 1 instead.
            const auto low = std::min(static_cast<std::size_t>(scaled), key.size() - 2);
            const double f = scaled - static_cast<double>(low);
            const auto mix = [f](std::uint8_t a, std::uint8_t b) {
                // The bytes promote to int, so b - a may be negative. Step 1 of BirdBody has f =
                // 4/13, which turns red 14 towards 28 into 18.
                return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
            };
            const TRgb& a = key[low];
            const TRgb& b = key[low + 1];
            FColours[static_cast<std::size_t>(FNext + step)] = {mix(a.R, b.R), mix(a.G, b.G),
                                                                mix(a.B, b.B)};
        }
        const TRamp ramp(FNext, count);
        FNext += count;
        return ramp;
    }

    int Used() const { return FNext; }

private:
    std::array<TRgb, 256>& FColours;
    // Starts at 1 because TCanvas treats index 0 as transparent.
    int FNext = 1;
};

} // namespace

TPalette::TPalette() {
    // Never seen in a picture; black, so that a screen nothing was drawn on yet is black.
    FColours[Transparent] = {0, 0, 0};
    // The order of the calls fixes the indices: Sky takes 1 to 32, Cloud 33 to 44. Adding or
    // resizing a ramp moves the ones after it.
    TRampBuilder b(FColours);
    TRamps& r = FRamps;
    r.Sky = b.Add(
        32, {{62, 128, 212}, {92, 156, 228}, {134, 190, 240}, {182, 220, 248}, {222, 240, 250}});
    r.Cloud = b.Add(12, {{166, 190, 222}, {198, 216, 238}, {232, 240, 250}, {255, 255, 255}});
    r.Hill = b.Add(16, {{74, 132, 96}, {110, 160, 118}, {150, 190, 164}, {186, 214, 210}});
    r.Foliage = b.Add(16, {{26, 66, 42}, {52, 108, 50}, {98, 152, 64}, {168, 206, 104}});
    r.Meadow =
        b.Add(28, {{56, 110, 34}, {92, 150, 40}, {140, 190, 58}, {184, 218, 96}, {220, 236, 150}});
    r.Earth = b.Add(16, {{66, 42, 26}, {112, 76, 44}, {160, 118, 72}, {212, 176, 124}});
    r.Wood = b.Add(10, {{66, 46, 34}, {124, 92, 64}, {182, 146, 104}, {228, 204, 160}});
    r.BirdBody =
        b.Add(14, {{14, 14, 36}, {28, 36, 86}, {46, 70, 156}, {78, 118, 208}, {150, 190, 244}});
    r.BirdBelly = b.Add(10, {{96, 104, 134}, {176, 176, 186}, {240, 234, 218}, {255, 252, 242}});
    r.Beak =
        b.Add(10, {{74, 32, 8}, {168, 72, 12}, {236, 132, 22}, {255, 192, 64}, {255, 232, 150}});
    r.Mouth = b.Add(4, {{70, 12, 24}, {150, 34, 46}, {214, 76, 84}, {242, 136, 136}});
    r.FlyBody = b.Add(8, {{8, 8, 12}, {38, 40, 50}, {78, 84, 98}, {130, 138, 154}});
    r.FlyEye = b.Add(4, {{96, 10, 10}, {176, 30, 24}, {232, 74, 50}, {255, 156, 120}});
    r.FlyWing = b.Add(6, {{120, 140, 164}, {176, 196, 214}, {214, 228, 240}, {246, 250, 255}});
    r.Dropping = b.Add(
        8, {{44, 44, 50}, {112, 114, 120}, {178, 180, 182}, {222, 222, 218}, {252, 252, 248}});
    r.Gold =
        b.Add(14, {{112, 48, 0}, {184, 96, 0}, {236, 162, 20}, {255, 212, 64}, {255, 246, 176}});
    r.Ink = b.Add(4, {{22, 12, 34}, {48, 24, 22}, {84, 44, 20}, {120, 70, 30}});
    r.FlowerRed = b.Add(3, {{168, 30, 40}, {226, 64, 64}, {252, 130, 120}});
    r.FlowerYellow = b.Add(3, {{214, 158, 20}, {250, 208, 48}, {255, 244, 140}});
    r.FlowerWhite = b.Add(3, {{200, 206, 214}, {236, 238, 240}, {255, 255, 255}});
    r.FlowerViolet = b.Add(3, {{110, 70, 170}, {156, 112, 220}, {200, 170, 248}});
    // Must come last, as it takes whatever is left: 225 is the next free entry here, so Grey gets
    // 31 entries, up to 255.
    r.Grey = b.Add(256 - b.Used(), {{0, 0, 0}, {255, 255, 255}});
}
