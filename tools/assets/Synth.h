#pragma once
// Small building blocks for synthesising the game's sounds at SoundRate.

#include <cstdint>
#include <vector>

using TWave = std::vector<double>;

// A state-variable filter; one step gives the band-pass and low-pass outputs.
class TFilter {
public:
    void Tune(double cutoff, double damping);
    double BandPass(double in);
    double LowPass() const { return FLow; }

private:
    double FF = 0.1;
    double FDamping = 1.0;
    double FLow = 0.0;
    double FBand = 0.0;
};

// A raised-cosine ramp from 0 at t = 0 to 1 at t = 1: fades without clicks.
double Ease(double t);

// Sample count for a duration in seconds.
int Samples(double seconds);

// Scales wave so its largest excursion is peak (0..1) of full scale, then rounds to 16 bits.
std::vector<std::int16_t> ToPcm(const TWave& wave, double peak);
