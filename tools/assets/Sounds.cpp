#include "Sounds.h"

#include "Noise.h"
#include "SndWriter.h"
#include "Synth.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double Tau = 2.0 * std::numbers::pi;

// A square wave built from its odd harmonics below the limit, so it never aliases.
double SoftSquare(double phase, double frequency, double limit) {
    double sum = 0.0;
    for (int k = 1; k * frequency < limit; k += 2) {
        sum += std::sin(k * phase) / k;
    }
    return sum;
}

} // namespace

// The peaks leave room to mix: the wing loop plays under every other sound, and with any
// one of them it stays below full scale.
std::vector<std::int16_t> WingBeatSound() {
    constexpr int Beats = 2;
    const int beat = Samples(0.2);
    TWave wave(static_cast<std::size_t>(beat * Beats), 0.0);
    TRng rng(0x5EA7);
    TFilter air;
    TFilter thump;
    thump.Tune(180.0, 1.2);
    for (int i = 0; i < beat * Beats; ++i) {
        const double t = static_cast<double>(i % beat) / beat;
        // Fast in, slow out, and exactly silent where one beat meets the next.
        const double envelope = std::pow(std::sin(std::numbers::pi * std::pow(t, 0.55)), 2.0);
        air.Tune(450.0 + 1100.0 * std::sin(std::numbers::pi * t), 1.1);
        const double noise = rng.Range(-1.0, 1.0);
        const double whoosh = air.BandPass(noise) + 0.8 * thump.BandPass(noise);
        wave[static_cast<std::size_t>(i)] = envelope * whoosh;
    }
    return ToPcm(wave, 0.3);
}

std::vector<std::int16_t> DroppingSound() {
    const int whistle = Samples(0.3);
    const int plop = Samples(0.12);
    TWave wave(static_cast<std::size_t>(whistle + plop), 0.0);
    double phase = 0.0;
    for (int i = 0; i < whistle; ++i) {
        const double t = static_cast<double>(i) / whistle;
        const double vibrato = 1.0 + 0.02 * std::sin(Tau * 7.0 * i / SoundRate);
        const double frequency = 1400.0 * std::pow(380.0 / 1400.0, t) * vibrato;
        phase = std::fmod(phase + Tau * frequency / SoundRate, Tau);
        const double envelope = Ease(t / 0.05) * (1.0 - 0.4 * t) * Ease((1.0 - t) / 0.12);
        wave[static_cast<std::size_t>(i)] =
            0.55 * envelope * (std::sin(phase) + 0.15 * std::sin(2.0 * phase));
    }
    TRng rng(0xD0B);
    TFilter splash;
    splash.Tune(900.0, 1.4);
    phase = 0.0;
    for (int i = 0; i < plop; ++i) {
        const double t = static_cast<double>(i) / SoundRate;
        const double frequency = 70.0 + 170.0 * std::exp(-t / 0.025);
        phase = std::fmod(phase + Tau * frequency / SoundRate, Tau);
        const double envelope = Ease(t / 0.004) * std::exp(-t / 0.03) *
                                Ease(static_cast<double>(plop - 1 - i) / Samples(0.01));
        const double body = std::sin(phase) + 0.25 * splash.BandPass(rng.Range(-1.0, 1.0));
        wave[static_cast<std::size_t>(whistle + i)] = envelope * body;
    }
    return ToPcm(wave, 0.45);
}

// It loops for as long as the bonus is counted, up to several seconds, so it is a little
// tune rather than a blip: a run up a pentatonic scale in music-box tones, then a breath.
// Every note has died away before the end, so the loop joins in silence.
std::vector<std::int16_t> PointSound() {
    constexpr std::array<double, 6> Run = {784.0, 880.0, 1046.5, 1174.7, 1318.5, 1568.0};
    constexpr int Steps = 8; // the last two are the breath
    const int step = Samples(0.07);
    const int ring = Samples(0.17);
    const int release = Samples(0.05);
    TWave wave(static_cast<std::size_t>(step * Steps), 0.0);
    for (std::size_t note = 0; note < Run.size(); ++note) {
        const double f = Run[note];
        const int start = static_cast<int>(note) * step;
        for (int i = 0; i < ring; ++i) {
            const double t = static_cast<double>(i) / SoundRate;
            const double envelope =
                Ease(t / 0.003) * Ease(static_cast<double>(ring - 1 - i) / release);
            // A soft fundamental under a quickly fading octave and a brief tink on top.
            const double tone = std::exp(-t / 0.12) * std::sin(Tau * f * t) +
                                0.35 * std::exp(-t / 0.04) * std::sin(Tau * 2.0 * f * t) +
                                0.15 * std::exp(-t / 0.012) * std::sin(Tau * 4.0 * f * t);
            wave[static_cast<std::size_t>(start + i)] += envelope * tone;
        }
    }
    return ToPcm(wave, 0.4);
}

std::vector<std::int16_t> WarningSound() {
    const int length = Samples(0.15);
    const int half = length / 2;
    TWave wave(static_cast<std::size_t>(length), 0.0);
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double frequency = i < half ? 988.0 : 740.0;
        phase = std::fmod(phase + Tau * frequency / SoundRate, Tau);
        const double t = static_cast<double>(i) / length;
        // A short dip between the two tones makes them read as two beeps.
        const double dip = 1.0 - 0.7 * Ease(1.0 - std::abs(t - 0.5) / 0.04);
        const double envelope = Ease(t / 0.03) * Ease((1.0 - t) / 0.05) * dip;
        wave[static_cast<std::size_t>(i)] = envelope * SoftSquare(phase, frequency, 6000.0);
    }
    return ToPcm(wave, 0.45);
}
