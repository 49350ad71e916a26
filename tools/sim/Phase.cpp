/*
 * Works out which stage the game is in by comparing the handlers now installed with the form's own
 * methods, and turns stages into words and back through one shared table.
 */
#include "Phase.h"

#include "app/uBrenol.h"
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

// The idle hook is asked before the key handler, so while any idle handler is set the key handler
// has no say. An idle handler other than the two known ones gives None.
TPhase CurrentPhase(const TApplication& app, TForm1* form) {
    if (app.Terminated()) {
        return TPhase::Closed;
    }
    if (form == nullptr) {
        return TPhase::None;
    }
    if (app.OnIdle == TIdleEvent(form, &TForm1::ShowLevelIntro)) {
        return TPhase::Intro;
    }
    if (app.OnIdle == TIdleEvent(form, &TForm1::PlayFrame)) {
        return TPhase::Play;
    }
    if (app.OnIdle) {
        return TPhase::None;
    }
    if (form->OnKeyDown == TKeyEvent(form, &TForm1::WaitForNewLevel)) {
        return TPhase::Waiting;
    }
    // EndGame is also the handler of a start-up that failed before any level was played.
    if (form->OnKeyDown == TKeyEvent(form, &TForm1::EndGame) && form->FrameCount > 0) {
        return TPhase::GameOver;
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
        // The word "none" is refused like an unknown one, so a script cannot wait for it.
        if (text == name && value != TPhase::None) {
            return value;
        }
    }
    return std::nullopt;
}
