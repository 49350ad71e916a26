#pragma once
// A driver in front of another, which passes every call through and tells its listeners
// what went between the driver and the game: the one seam for everything that watches a
// game (its recording, its trace, the simulator's checks), as Doom 3 journals its events.
// The driver is the game's only source of time, keys and randomness, so what a listener
// hears is enough to play the game again exactly.

#include "platform/Driver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSurface;

// How a step of the loop ended.
enum class TStepEnd {
    // The idle handler was done: the loop waits for a message.
    Waited,
    // The idle handler wants to be called again: the loop only yields.
    Yielded,
    // The loop took the quit message; no step follows.
    LoopEnded,
};

class TDriverListener {
public:
    virtual ~TDriverListener() = default;

    // The time of day that seeds the random generator.
    virtual void SeedRead(std::uint32_t /*seed*/) {}
    // Every reading of the millisecond clock.
    virtual void ClockRead(std::uint32_t /*clock*/) {}
    // A step of the loop begins: it looks for messages first.
    virtual void StepBegan() {}
    // Every message as the loop takes it, and the key state after it was taken.
    virtual void MessageTaken(const TMessage& /*message*/, const TKeyboard& /*keys*/) {}
    // The loop found no more messages; keys may have changed without one (focus lost).
    virtual void MessagesDone(const TKeyboard& /*keys*/) {}
    virtual void StepEnded(TStepEnd /*end*/) {}
    virtual void Presented(const TSurface& /*visible*/) {}
    virtual void SoundCalled(std::string_view /*fileName*/, TSoundCall /*call*/) {}
    virtual void ErrorShown(const std::string& /*message*/) {}
};

class TDriverTap : public TDriver {
public:
    explicit TDriverTap(TDriver& inner);
    ~TDriverTap() override;
    TDriverTap(const TDriverTap&) = delete;
    TDriverTap& operator=(const TDriverTap&) = delete;

    // Listeners hear each event in the order they were added.
    void Listen(TDriverListener& listener) { Listeners.push_back(&listener); }
    // The listeners hear nothing more; so it is once the loop has ended, for what the game
    // does as it is freed is not part of its run.
    void Silence() { Silent = true; }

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
    void LoopEnded() override;

    void ShowError(const std::string& message) override;

private:
    class TTapDisplay;
    class TTapSoundDevice;
    class TTapSoundBuffer;

    template <class F> void Tell(F&& event) {
        if (!Silent) {
            for (TDriverListener* listener : Listeners) {
                event(*listener);
            }
        }
    }
    void EndStep(TStepEnd end);

    TDriver& Inner;
    std::vector<TDriverListener*> Listeners;
    std::unique_ptr<TTapDisplay> TappedDisplay;
    bool Silent = false;
    bool InStep = false;
};
