/*
 * Shapes, fades and scales sound held as doubles. TFilter carries its state from one BandPass call
 * to the next, so samples must go in order; Tune changes the coefficients and leaves that state
 * alone.
 */
#include "Synth.h"

#include "SndWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void TFilter::Tune(double cutoff, double damping) {
    // The cutoff is capped at 22050 / 6 = 3675 Hz, where FF reaches 2 sin(pi / 6) = 1.
    FF = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, SoundRate / 6.0) / SoundRate);
    FDamping = damping;
}

double TFilter::BandPass(double in) {
    FLow += FF * FBand;
    const double high = in - FLow - FDamping * FBand;
    FBand += FF * high;
    return FBand;
}

double Ease(double t) {
    const double clamped = std::clamp(t, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * clamped);
}

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * SoundRate));
}

std::vector<std::int16_t> ToPcm(const TWave& wave, double peak) {
    double largest = 0.0;
    for (const double sample : wave) {
        largest = std::max(largest, std::abs(sample));
    }
    // A silent or empty wave gets gain 0, which avoids dividing by zero.
    const double gain = largest > 0.0 ? peak * 32767.0 / largest : 0.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(wave.size());
    for (const double sample : wave) {
        pcm.push_back(static_cast<std::int16_t>(std::lround(sample * gain)));
    }
    return pcm;
}
