#pragma once
// A player bot for soak runs: it presses space at each intro, and in play it steers the
// bird to the fly it can reach soonest and pecks when the mouth will meet a fly. It acts
// only through the keys a player has, one key a frame; what it knows of the flies' paths
// is what a player sees of them, worked out ahead.

#include "trace/Phase.h"

#include <array>
#include <cstdint>
#include <vector>

class TFly;
class TForm1;
class TKaSprite;
class THeadlessDriver;

class TAutopilot {
public:
    explicit TAutopilot(THeadlessDriver& driver) : Driver(driver) {}

    // Called after every step of the loop; framePlayed when the step played a frame.
    void AfterStep(const TForm1& form, TPhase phase, bool framePlayed);

    struct TPoint {
        std::int32_t X = 0;
        std::int32_t Y = 0;
    };

private:
    // Where a fly will be after 1, 2, ... more moves; kept from frame to frame.
    struct TForecast {
        const TFly* Fly = nullptr;
        double Speed = 0;
        std::array<std::int32_t, 4> Freqs{};
        std::vector<double> Phases;
        std::vector<TPoint> Points;
    };
    // The bird positions, relative to a fly, at which the mouth touches it.
    struct THitMask {
        TPoint Min;
        std::int32_t Width = 0;
        std::int32_t Height = 0;
        std::vector<std::uint8_t> Cells;
        // The offset deepest inside, and how far it may be missed on each axis.
        TPoint Centre;
        std::int32_t Radius = 0;
        const TKaSprite* Mouth = nullptr;
        const TKaSprite* Fly1 = nullptr;
        const TKaSprite* Fly2 = nullptr;
    };
    struct TPlan {
        std::int32_t Frames = 0; // 0: no catch found
        std::int64_t Slack = 0;
    };

    void PlayTurn(const TForm1& form);
    void Tap(std::uint16_t key);
    void UpdateForecast(std::int32_t slot, const TFly& fly);
    void UpdateMask(const TForm1& form, const TFly& anyFly1, const TFly& anyFly2);
    bool PeckWillCatch(const TForm1& form, std::int32_t ground) const;
    TPlan BestCatch(TPoint bird, TPoint speed, std::int32_t firstFrame, std::int32_t ground) const;
    std::uint16_t Wander(TPoint bird, TPoint speed, std::int32_t ground) const;

    THeadlessDriver& Driver;
    bool SpacePressed = false;
    std::array<TForecast, 101> Forecasts{};
    std::vector<std::int32_t> Slots;
    THitMask Mask;
};
