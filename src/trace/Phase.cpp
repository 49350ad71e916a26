#include "trace/Phase.h"

#include "game/uBrenol.h"
#include "platform/Application.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<TPhase, std::string_view>, 6> Names{{
    {TPhase::None, "none"},
    {TPhase::Intro, "intro"},
    {TPhase::Waiting, "waiting"},
    {TPhase::Play, "play"},
    {TPhase::GameOver, "gameover"},
    {TPhase::Closed, "closed"},
}};

} // namespace

TPhase CurrentPhase(const TApplication& app, const TForm1* form) {
    if (app.Terminated()) {
        return TPhase::Closed;
    }
    if (form == nullptr) {
        return TPhase::None;
    }
    switch (form->Phase()) {
    case TGamePhase::Intro:
        return TPhase::Intro;
    case TGamePhase::Waiting:
        return TPhase::Waiting;
    case TGamePhase::Play:
        return TPhase::Play;
    case TGamePhase::GameOver:
        return TPhase::GameOver;
    case TGamePhase::None:
        break;
    }
    return TPhase::None;
}

std::string_view PhaseName(TPhase phase) {
    for (const auto& [value, name] : Names) {
        if (value == phase) {
            return name;
        }
    }
    return "none";
}

std::optional<TPhase> ParsePhase(std::string_view name) {
    for (const auto& [value, text] : Names) {
        if (text == name && value != TPhase::None) {
            return value;
        }
    }
    return std::nullopt;
}
