/*
 * Measures a replay by the wall clock and by processor time, both counted from its first step.
 */
#include "program/Timedemo.h"

#include "program/ProcessorTime.h"

#include <cstdio>

void TTimedemo::StepBegan() {
    if (!Began) {
        Began = std::chrono::steady_clock::now();
        ProcessorBegan = ProcessorSeconds();
    }
}

std::string TTimedemo::Report(const std::string& path) const {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = Began ? std::chrono::duration<double>(now - *Began).count() : 0.0;
    const double processor = Began ? ProcessorSeconds() - ProcessorBegan : 0.0;
    // With no step begun or no time elapsed, both figures are 0 instead of a division by zero; 9 s
    // of processor time over 6 s gives 150%.
    const double rate = seconds > 0 ? static_cast<double>(Frames) / seconds : 0.0;
    const double share = seconds > 0 ? 100.0 * processor / seconds : 0.0;
    char line[160];
    std::snprintf(line, sizeof line,
                  "%lld frames in %.3f s: %.1f frames a second, %.0f%% of one core (%s)",
                  static_cast<long long>(Frames), seconds, rate, share, path.c_str());
    return line;
}
