#pragma once
// A fly: one of the two pictures of a fly on its looping path.

#include "platform/Object.h"
#include "platform/Rect.h"

#include <cstdint>

class TKaSprite;
struct TKaSpriteItem;

class TFly : public TObject {
public:
    TFly(const TRect& bounds, double speed);

    // Advances the path and puts the item at the path's new point.
    void Move();
    // The phase one move after phase, at speed.
    static double NextPhase(double phase, double speed);
    // Where the path puts the fly's top left corner at phase.
    void PathPoint(double phase, std::int32_t& x, std::int32_t& y) const;
    // True when the fly's picture, where its item stands, touches an opaque pixel of sprite.
    bool HitTest(const TKaSprite& sprite) const;

    // Multipliers of Phase under the sines and cosines of the path; never 0.
    std::int32_t FreqSinX = 0;
    std::int32_t FreqCosX = 0;
    std::int32_t FreqSinY = 0;
    std::int32_t FreqCosY = 0;
    double Phase = 0;
    // Growth of Phase per move, in units of 0.0002.
    double Speed = 0;
    TRect Bounds;
    // The fly's entry in the sprite list, which owns it.
    TKaSpriteItem* Item = nullptr;
};
