/*
 * Moves a fly along a path computed from its phase and tests its picture against another sprite.
 * The constructor draws four multipliers and a starting phase; from then on a position depends
 * only on the phase and Bounds, so PathPoint can be asked about any phase without moving the fly.
 * Move and HitTest work through Item, which the constructor leaves null, so it must be set first.
 */
#include "game/Muha.h"

#include "engine/KaSprite2.h"
#include "platform/Platform.h"
#include "platform/Round.h"

#include <cmath>

namespace {

// -50..-1 or 1..50: a multiplier of 0 would leave the fly still along that axis.
std::int32_t RandomMultiplier() {
    std::int32_t value = 0;
    while (value == 0) {
        value = Random(101) - 50;
    }
    return value;
}

// Bounds.Left + the path's offset; the path may be anywhere on an int32 rectangle.
std::int32_t PathOffset(std::int32_t low, std::int64_t half, double phase, std::int32_t freqSin,
                        std::int32_t freqCos) {
    // The product lies in -1..1, so the offset stays in 0..2 * half: low 10, half 100 and a
    // product of -0.5 give 10 + 50 = 60.
    const double offset = static_cast<double>(half) + std::sin(phase * freqSin) *
                                                          std::cos(phase * freqCos) *
                                                          static_cast<double>(half);
    return static_cast<std::int32_t>(std::int64_t{low} + Round(offset));
}

} // namespace

TFly::TFly(const TRect& bounds, double speed) : Speed(speed), Bounds(bounds) {
    FreqSinX = RandomMultiplier();
    FreqCosX = RandomMultiplier();
    FreqSinY = RandomMultiplier();
    FreqCosY = RandomMultiplier();
    Phase = Random(100) * 0.01;
}

void TFly::Move() {
    Phase = NextPhase(Phase, Speed);
    PathPoint(Phase, Item->X, Item->Y);
}

double TFly::NextPhase(double phase, double speed) {
    return phase + speed * 0.0002;
}

void TFly::PathPoint(double phase, std::int32_t& x, std::int32_t& y) const {
    const std::int64_t halfW = (std::int64_t{Bounds.Right} - Bounds.Left) / 2;
    const std::int64_t halfH = (std::int64_t{Bounds.Bottom} - Bounds.Top) / 2;
    x = PathOffset(Bounds.Left, halfW, phase, FreqSinX, FreqCosX);
    y = PathOffset(Bounds.Top, halfH, phase, FreqSinY, FreqCosY);
}

bool TFly::HitTest(const TKaSprite& sprite) const {
    // The collision test reads the sprite's own X and Y, so the item's position is copied there
    // first.
    TKaSprite& own = *Item->Sprite;
    own.X = Item->X;
    own.Y = Item->Y;
    return SpriteCollision(own, sprite, true);
}
