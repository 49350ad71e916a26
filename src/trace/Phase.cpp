/*
 * Maps the game's own phases onto the trace's, which add one for an ended loop, and turns trace
 * phases into words and back through the game's table of names, so that reading and writing use
 * the same words.
 */
#include "trace/Phase.h"

#include "game/GamePhase.h"
#include "game/uBrenol.h"
#include "platform/Application.h"

namespace {

// The trace's own name, for a loop that has ended; the game's phases keep the game's names.
constexpr std::string_view ClosedName = "closed";

constexpr TPhase TracePhase(TGamePhase phase) {
    switch (phase) {
    case TGamePhase::None:
        return TPhase::None;
    case TGamePhase::Intro:
        return TPhase::Intro;
    case TGamePhase::Waiting:
        return TPhase::Waiting;
    case TGamePhase::Play:
        return TPhase::Play;
    case TGamePhase::GameOver:
        return TPhase::GameOver;
    }
    return TPhase::None;
}

} // namespace

TPhase CurrentPhase(const TApplication& app, const TForm1* form) {
    // Asked first because an ended loop outranks whatever phase the form would report, and form is
    // not touched then.
    if (app.Terminated()) {
        return TPhase::Closed;
    }
    if (form == nullptr) {
        return TPhase::None;
    }
    return TracePhase(form->Phase());
}

std::string_view PhaseName(TPhase phase) {
    if (phase == TPhase::Closed) {
        return ClosedName;
    }
    for (const auto& [value, name] : GamePhaseNames) {
        if (TracePhase(value) == phase) {
            return name;
        }
    }
    return GamePhaseName(TGamePhase::None);
}

std::optional<TPhase> ParsePhase(std::string_view name) {
    if (name == ClosedName) {
        return TPhase::Closed;
    }
    for (const auto& [value, text] : GamePhaseNames) {
        // The name of None is refused like an unknown word, so a script cannot name that phase.
        if (text == name && value != TGamePhase::None) {
            return TracePhase(value);
        }
    }
    return std::nullopt;
}
