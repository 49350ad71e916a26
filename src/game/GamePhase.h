#pragma once
// The phases of a game and their names: the one place a phase is named. The trace names
// them so, and the page gets the name from the game, so that its key line, its touch start
// button and its tests read names rather than numbers.

#include <array>
#include <string_view>

// Each a pair of handlers on the idle hook and the key-down event (TForm1::Phase).
enum class TGamePhase { None, Intro, Waiting, Play, GameOver };

struct TGamePhaseName {
    TGamePhase Phase;
    // A literal: the page reads it as a C string.
    std::string_view Name;
};

// The trace writes these names, so they never change.
inline constexpr std::array<TGamePhaseName, 5> GamePhaseNames{{
    {TGamePhase::None, "none"},
    {TGamePhase::Intro, "intro"},
    {TGamePhase::Waiting, "waiting"},
    {TGamePhase::Play, "play"},
    {TGamePhase::GameOver, "gameover"},
}};

constexpr std::string_view GamePhaseName(TGamePhase phase) {
    for (const auto& [value, name] : GamePhaseNames) {
        if (value == phase) {
            return name;
        }
    }
    return GamePhaseNames.front().Name;
}
