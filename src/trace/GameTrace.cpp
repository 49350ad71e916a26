/*
 * Turns what happens in a running game into typed records stamped with a clock. Watch hands over
 * the application and form that phases and pictures are read from; until then those are skipped,
 * while sounds and errors are still written. StepBegan and StepEnded bracket a step, and the
 * pictures presented between them are counted: the first becomes a frame record, later ones bonus
 * records.
 */
#include "trace/GameTrace.h"

#include "engine/KaSprite2.h"
#include "game/uBrenol.h"
#include "hud/KaCounter.h"

#include <array>
#include <utility>

namespace {

// The sound's role from its file name, whatever the folder separator.
std::string SoundName(std::string_view fileName) {
    // With no separator the whole name is the base: "a/Perut.snd" and "Perut.snd" both give
    // "wing". The match is case-sensitive, and an unlisted file keeps its base name.
    const std::size_t slash = fileName.find_last_of("\\/");
    const std::string_view base =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> names{{
        {"Perut.snd", "wing"},
        {"Drek.snd", "dropping"},
        {"Tocka.snd", "point"},
        {"Opozorilo.snd", "warning"},
    }};
    for (const auto& [file, name] : names) {
        if (base == file) {
            return std::string(name);
        }
    }
    return std::string(base);
}

std::string_view CallName(TSoundCall call) {
    switch (call) {
    case TSoundCall::Play:
        return "play";
    case TSoundCall::Loop:
        return "loop";
    case TSoundCall::Stop:
        return "stop";
    }
    return "play";
}

std::int32_t ValueOf(const std::unique_ptr<TKaCounter>& counter) {
    return counter ? counter->Value : 0;
}

std::string Pair(std::int64_t a, std::int64_t b) {
    return TJson::Array().Int(a).Int(b).Text();
}

// What a frame record carries besides its type and clock.
TJson FrameFields(const TForm1& form) {
    // Only an index into FlyCount: a level outside 1 to LevelCount reads entry 0, while the record
    // below still shows the form's own level.
    const std::int32_t level = form.Level >= 1 && form.Level <= LevelCount ? form.Level : 0;
    const TKaSpriteItem* bird = form.BirdItem1;
    const TKaSpriteItem* dropping = form.DroppingItem;
    TJson fields = TJson::Object();
    fields.Int("frame", form.FrameCount)
        .Int("level", form.Level)
        .Int("score", ValueOf(form.ScoreCounter))
        .Int("catches", form.Catches)
        .Int("flies", std::int64_t{form.FlyCount[level]} - form.Catches)
        .Raw("bird", bird ? Pair(bird->X, bird->Y) : "null")
        .Raw("speed", Pair(form.SpeedX, form.SpeedY))
        .Bool("pecking", form.Pecking)
        .Raw("dropping", dropping && dropping->Visible ? Pair(dropping->X, dropping->Y) : "null")
        .Int("marks", form.DropCount)
        .Raw("time", TJson::Array()
                         .Int(ValueOf(form.HoursCounter))
                         .Int(ValueOf(form.MinutesCounter))
                         .Int(ValueOf(form.SecondsCounter))
                         .Text());
    return fields;
}

} // namespace

void TGameTrace::Watch(const TApplication& app, const TForm1* form) {
    App = &app;
    Form = form;
}

void TGameTrace::StepBegan() {
    // The first step shows the phase the game was activated in.
    NotePhase(Now());
    // Reset for each step, so that its first picture is again taken as the frame.
    FlipsInStep = 0;
    InStep = true;
}

void TGameTrace::StepEnded(TStepEnd) {
    InStep = false;
    NotePhase(Now());
}

void TGameTrace::NotePhase(std::int32_t clock) {
    if (App == nullptr) {
        return;
    }
    const TPhase now = CurrentPhase(*App, Form);
    if (now == CurrentPhaseSeen) {
        return;
    }
    // Remembered even when it is None, which writes nothing: Play, None, Play therefore gives two
    // play records, while Play twice running gives one.
    CurrentPhaseSeen = now;
    if (now != TPhase::None) {
        Out.Write("phase", clock,
                  TJson::Object()
                      .Str("phase", PhaseName(now))
                      .Int("level", Form != nullptr ? Form->Level : 0));
    }
}

void TGameTrace::Presented(const TSurface&) {
    // A picture shown between steps belongs to no frame and is left out.
    if (Form == nullptr || !InStep) {
        return;
    }
    const std::int32_t clock = Now();
    ++FlipsInStep;
    if (FlipsInStep == 1) {
        // The level's first frame makes the phase play before its record.
        if (CurrentPhase(*App, Form) == TPhase::Play) {
            NotePhase(clock);
        }
        ++Frames;
        Out.Write("frame", clock, FrameFields(*Form));
        return;
    }
    // A later picture in the same step shows the remaining time being counted: 0 hours, 2 minutes
    // and 5 seconds are written as 125.
    const std::int64_t seconds = std::int64_t{ValueOf(Form->HoursCounter)} * 3600 +
                                 ValueOf(Form->MinutesCounter) * 60 + ValueOf(Form->SecondsCounter);
    Out.Write("bonus", clock,
              TJson::Object().Int("seconds", seconds).Int("score", ValueOf(Form->ScoreCounter)));
}

void TGameTrace::SoundCalled(std::string_view fileName, TSoundCall call) {
    Out.Write("sound", Now(),
              TJson::Object().Str("sound", SoundName(fileName)).Str("action", CallName(call)));
}

void TGameTrace::Error(std::string_view message, std::int32_t clock) {
    Out.Write("error", clock, TJson::Object().Str("message", message));
}
