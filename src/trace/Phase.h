#pragma once
// The phase of the game as the trace names it: the game's own, and closed once the loop has
// ended.

#include <optional>
#include <string_view>

class TApplication;
class TForm1;

enum class TPhase { None, Intro, Waiting, Play, GameOver, Closed };

// None before start, and while no level can begin (a start-up that failed).
TPhase CurrentPhase(const TApplication& app, const TForm1* form);
std::string_view PhaseName(TPhase phase);
std::optional<TPhase> ParsePhase(std::string_view name);
