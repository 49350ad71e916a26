#include "program/Game.h"

#include "drivers/sdl/SdlDriver.h"
#include "game/uBrenol.h"
#include "platform/Application.h"
#include "platform/DriverTap.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/ForwardingDriver.h"
#include "program/Console.h"
#include "program/GameFolder.h"
#include "program/GameLoop.h"
#include "program/Replay.h"
#include "program/Timedemo.h"
#include "trace/Script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>

namespace {

// Every error the application shows leaves the game at its way out (space or Escape closes
// it), which the box then says. In front of the journal, whose trace keeps the game's own
// words, as the simulator's does.
class TWayOutNote : public TForwardingDriver {
public:
    TWayOutNote(TDriver& inner, std::string_view note) : TForwardingDriver(inner), Note(note) {}

    void ShowError(const std::string& message) override {
        std::string text;
        try {
            text = message + "\n" + Note;
        } catch (const std::bad_alloc&) {
            Inner.ShowError(message);
            return;
        }
        Inner.ShowError(text);
    }

private:
    const std::string Note;
};

// Null when there is no display to play on; the reason is on standard error.
std::unique_ptr<TSdlDriver> StartDriver(const TGameOptions& options) {
    TSdlSettings settings;
    settings.Display.StartInWindow = options.Window || CanvasIsWindow();
    settings.Display.ModeSizedWindow = CanvasIsWindow();
    settings.Renderer = options.Renderer;
    settings.Display.WholeFactors = options.IntegerScale;
    settings.Volume = options.Volume;
    // A replay takes no key but Escape, from the keyboard only.
    settings.PadKeys = options.ReplayFile.empty();
    try {
        return std::make_unique<TSdlDriver>(settings);
    } catch (const EPlatformError& error) {
        ReportStartError(error.what());
        return nullptr;
    }
}

// The recording, read whole before the window opens; nothing when it cannot be replayed,
// with the reason, naming the line, on standard error.
std::optional<TRecording> ReadReplay(const std::string& name) {
    // Named in UTF-8 on every system, as the files the journal writes.
    const std::filesystem::path path = Utf8Path(name);
    const std::string shown = PrintableLine(name);
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        ReportStartError("cannot read the recording " + shown + ": it is not a file");
        return std::nullopt;
    }
    std::ifstream file(path);
    if (!file) {
        ReportStartError("cannot read the recording " + shown + ": " + std::strerror(errno));
        return std::nullopt;
    }
    try {
        return ReadRecording(file);
    } catch (const EScriptError& failure) {
        ReportStartError("the recording " + shown + " cannot be replayed: " + failure.what());
        return std::nullopt;
    }
}

} // namespace

TGame::TGame() = default;

TGame::~TGame() {
    Journal.Finish(false);
    if (Application) {
        Application.reset();
        ::Application = nullptr;
    }
}

int TGame::Start(const TGameOptions& options) {
    // Before the window opens: a data folder that cannot be entered, a recording that cannot
    // be replayed, or a file that cannot be written, ends the start there.
    TGameFolder folder;
    if (!folder.Find()) {
        return ExitCannotStart;
    }
    std::optional<TRecording> recording;
    if (!options.ReplayFile.empty()) {
        recording = ReadReplay(options.ReplayFile);
        if (!recording) {
            return ExitCannotStart;
        }
    }
    if (!Journal.Open(options)) {
        return ExitCannotStart;
    }
    if (!folder.Enter()) {
        return ExitCannotStart;
    }
    Stops = std::make_unique<TOutsideStops>(TOutsideStops::THandlers{
        [this] {
            if (TSdlDriver* driver = Closable) {
                driver->AskToClose();
            }
        },
        [this] { return Journal.Finish(false) ? ExitPlayed : ExitIncomplete; }});
    Driver = StartDriver(options);
    if (!Driver) {
        return ExitCannotStart;
    }
    Closable = Driver.get();
    Stops->WatchDisplay();
    TDriver* played = Driver.get();
    if (recording) {
        Replay = std::make_unique<TReplay>(std::move(*recording), *Driver,
                                           options.Timedemo ? TReplayPace::AsFastAsShown
                                                            : TReplayPace::Recorded);
        played = &Replay->Driver();
        if (options.Timedemo) {
            TimedTap = std::make_unique<TDriverTap>(*played);
            Timedemo = std::make_unique<TTimedemo>();
            TimedTap->Listen(*Timedemo);
            played = TimedTap.get();
        }
    }
    TDriver& journaled = Journal.InFront(*played);
    if (const std::string_view note = WayOutAfterError(); !note.empty()) {
        WayOut = std::make_unique<TWayOutNote>(journaled, note);
    }
    Application = std::make_unique<TApplication>(WayOut ? *WayOut : journaled);
    ::Application = Application.get();
    Application->Initialize();
    Application->CreateForm(Form1);
    Journal.Watch(*Application, *Form1);
    return ExitPlayed;
}

bool TGame::Step() {
    if (!Replay) {
        return Application->Step();
    }
    if (Replay->Step(*Application)) {
        return true;
    }
    if (Timedemo) {
        std::printf("%s\n", Timedemo->Report(Driver->PresenterName()).c_str());
        std::fflush(stdout);
    }
    return false;
}

int TGame::Finish() {
    // A signal asks for an end within a second: no box waits for the player then.
    const bool whole = Journal.Finish(!Stops->Requested());
    // A game that could never show its picture did not start, whatever it wrote.
    if (Driver && Driver->CouldNotDraw()) {
        return ExitCannotStart;
    }
    return whole ? ExitPlayed : ExitIncomplete;
}
