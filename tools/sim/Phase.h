#pragma once
// The phase of the game, read from the handlers on the idle hook and the key-down event.

#include <optional>
#include <string_view>

class TApplication;
class TForm1;

enum class TPhase { None, Intro, Waiting, Play, GameOver, Closed };

// None before start, and while no level can begin (a start-up that failed).
TPhase CurrentPhase(const TApplication& app, TForm1* form);
std::string_view PhaseName(TPhase phase);
std::optional<TPhase> ParsePhase(std::string_view name);
