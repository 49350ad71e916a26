#pragma once
// A driver in front of another, which passes every call through and tells a listener what
// went between the driver and the game: the journal of a game, as Doom 3 journals its
// events. The driver is the game's only source of time, keys and randomness, so what the
// listener hears is enough to play the game again exactly.

#include "platform/Driver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TSurface;

class TDriverListener {
public:
    virtual ~TDriverListener() = default;

    // The time of day that seeds the random generator.
    virtual void SeedRead(std::uint32_t /*seed*/) {}
    // Every reading of the millisecond clock.
    virtual void ClockRead(std::uint32_t /*clock*/) {}
    // Every message as the loop takes it, and the key state after it was taken.
    virtual void MessageTaken(const TMessage& /*message*/, const TKeyboard& /*keys*/) {}
    // The loop found no more messages; keys may have changed without one (focus lost).
    virtual void MessagesDone(const TKeyboard& /*keys*/) {}
    // One step of the loop is over: waited, it waits for a message; otherwise it yields.
    virtual void StepEnded(bool /*waited*/) {}
    virtual void Presented(const TSurface& /*visible*/) {}
    virtual void SoundCalled(std::string_view /*fileName*/, bool /*stop*/, bool /*looping*/) {}
    virtual void ErrorShown(const std::string& /*message*/) {}
};

class TDriverTap : public TDriver {
public:
    TDriverTap(TDriver& inner, TDriverListener& listener);
    ~TDriverTap() override;

    TDisplay& Display() override;
    TKeyboard& Keyboard() override { return Inner.Keyboard(); }
    std::unique_ptr<TSoundDevice> OpenSoundDevice() override;

    std::uint32_t Clock() override;
    void Sleep(std::uint32_t ms) override { Inner.Sleep(ms); }
    std::uint32_t TimeOfDay() override;

    std::uintptr_t ShowForm(TForm& form) override { return Inner.ShowForm(form); }
    void SetCursorVisible(bool visible) override { Inner.SetCursorVisible(visible); }

    bool PeekMessage(TMessage& message) override;
    void WaitMessage() override;
    void YieldIdle(std::optional<std::uint32_t> idleUntil) override;
    void PostQuit() override { Inner.PostQuit(); }

    void ShowError(const std::string& message) override;

private:
    class TTapDisplay;
    TDriver& Inner;
    TDriverListener& Listener;
    std::unique_ptr<TTapDisplay> TappedDisplay;
};
