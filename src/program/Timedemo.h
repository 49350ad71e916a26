#pragma once
// The timed replay: how many pictures the present path showed, in how long, and how much of
// one core the whole program used for them, from the replay's first step to its end.

#include "platform/DriverTap.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class TTimedemo : public TDriverListener {
public:
    void StepBegan() override;
    void Presented(const TSurface& /*visible*/) override { ++Frames; }

    // "N frames in S s: F frames a second, P% of one core (PATH)".
    std::string Report(const std::string& path) const;

private:
    std::int64_t Frames = 0;
    std::optional<std::chrono::steady_clock::time_point> Began;
    double ProcessorBegan = 0;
};
