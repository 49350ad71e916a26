#pragma once
// The driver the player runs: an SDL2 window in desktop full screen, keys from SDL's
// events by scancode, SDL's millisecond ticks, and SDL2_mixer for sound.

#include "drivers/sdl/SdlDisplay.h"
#include "platform/Driver.h"
#include "platform/Presentation.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

// What the player chose on the command line.
struct TSdlSettings {
    TSdlDisplaySettings Display;
    TRendererChoice Renderer = TRendererChoice::Auto;
    // The sound effects' loudness, 0 to 100; at 0 no sound device is opened.
    int Volume = 100;
    // Game controllers press the game's keys.
    bool PadKeys = true;
};

class TSdlGlProbe;
class TSdlPads;

class TSdlDriver : public TDriver {
public:
    // Starts SDL's video, events and timer; raises EPlatformError, "no display: ...", when
    // there is no display to play on.
    explicit TSdlDriver(const TSdlSettings& settings);
    TSdlDriver(const TSdlDriver&) = delete;
    TSdlDriver& operator=(const TSdlDriver&) = delete;
    ~TSdlDriver() override;

    TDisplay& Display() override { return SdlDisplay; }
    TKeyboard& Keyboard() override { return Keys; }
    std::unique_ptr<TSoundDevice> OpenSoundDevice() override;

    std::uint32_t Clock() override;
    void Sleep(std::uint32_t ms) override;
    std::uint32_t TimeOfDay() override;

    std::uintptr_t ShowForm(TForm& form) override;
    void SetCursorVisible(bool visible) override;

    bool PeekMessage(TMessage& message) override;
    void WaitMessage() override;
    void YieldIdle(std::optional<std::uint32_t> idleUntil) override;
    void PostQuit() override { QuitPosted = true; }
    // From any thread: the message of the window's close button, as soon as the loop looks.
    void AskToClose();

    void ShowError(const std::string& message) override;

    // "gpu (...)" or "software": the present path the window shows the picture by.
    std::string PresenterName() const { return SdlDisplay.PresenterName(); }
    // The game's picture could not be shown at all: the display mode was not to be had.
    bool CouldNotDraw() const { return SdlDisplay.CouldNotDraw(); }

private:
    // probe is asked before SDL starts (it forks) and is gone once the path is chosen.
    TSdlDriver(const TSdlSettings& settings, TSdlGlProbe&& probe);

    // SDL itself: started first, quit last.
    struct TSdlSession {
        TSdlSession();
        TSdlSession(const TSdlSession&) = delete;
        TSdlSession& operator=(const TSdlSession&) = delete;
        ~TSdlSession();
    };
    // The one event WaitMessage took from SDL's queue to learn that one was there.
    struct TPendingEvent;

    bool NextEvent(TPendingEvent& into);
    bool Translate(const TPendingEvent& event, TMessage& message);
    // The window toggles between full screen and a window where the loop waits, after the
    // frame that was due has been shown: there the toggle's stall takes from the wait for
    // the next frame, not from a frame.
    void ToggleIfAsked();
    // The error's lines on standard error.
    static void PrintError(const std::string& text);

    // What the clock, the waits and the error reports keep on this system (the desktop: the
    // performance counter's origin): one file a system, system/desktop/SdlDriver.cpp and
    // system/web/SdlDriver.cpp. The driver's constructor is shared and never sees it whole,
    // so that file starts it and ends it too.
    struct TSystem;
    struct TSystemEnd {
        void operator()(TSystem* system) const;
    };
    static std::unique_ptr<TSystem, TSystemEnd> StartSystem();

    TSdlSession Session;
    TSdlDisplay SdlDisplay;
    std::unique_ptr<TSdlPads> Pads;
    const int Volume;
    const bool PadKeys;
    TKeyboard Keys;
    std::unique_ptr<TPendingEvent> Pending;
    // Messages translated from one event that stood for several.
    std::deque<TMessage> Queued;
    // The keys the keyboard itself holds down, as the state codes name them.
    std::array<bool, 256> KeyboardHolds{};
    bool QuitPosted = false;
    // Alt+Enter was pressed, and the window has not toggled yet; two presses before it are
    // none. Only the desktop's game toggles (GameTogglesFullScreen).
    bool ToggleAsked = false;
    // Last: started once everything else is.
    const std::unique_ptr<TSystem, TSystemEnd> System;
};
