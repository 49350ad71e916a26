#pragma once
// The game's four sounds, as 16-bit mono samples at SoundRate.

#include <cstdint>
#include <vector>

// A soft wing-beat loop: silent at both ends so it repeats without a click.
std::vector<std::int16_t> WingBeatSound();
// A dropping falling: a descending whistle ending in a soft plop.
std::vector<std::int16_t> DroppingSound();
// The bonus count: a short bright tune that loops seamlessly for several seconds.
std::vector<std::int16_t> PointSound();
// Time running out: a two-tone beep that cuts through the wing beats.
std::vector<std::int16_t> WarningSound();
