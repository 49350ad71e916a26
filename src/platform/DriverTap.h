#pragma once
// A driver in front of another, which passes every call through and tells its listeners
// what went between the driver and the game: the one seam for everything that watches a
// game (its recording, its trace, the simulator's checks), as Doom 3 journals its events.
// The driver is the game's only source of time, keys and randomness, so what a listener
// hears is enough to play the game again exactly.

#include "platform/ForwardingDriver.h"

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

// The calls that bring the game its time, seed and messages, that end its steps or that
// show what it does are told to the listeners; the rest only pass through.
class TDriverTap : public TForwardingDriver {
public:
    explicit TDriverTap(TDriver& inner);
    ~TDriverTap() override;

    // Listeners hear each event in the order they were added.
    void Listen(TDriverListener& listener) { Listeners.push_back(&listener); }
    // The listeners hear nothing more; so it is once the loop has ended, for what the game
    // does as it is freed is not part of its run.
    void Silence() { Silent = true; }

    TDisplay& Display() override;
    std::unique_ptr<TSoundDevice> OpenSoundDevice() override;

    std::uint32_t Clock() override;
    std::uint32_t TimeOfDay() override;

    bool PeekMessage(TMessage& message) override;
    void WaitMessage() override;
    void YieldIdle(std::optional<std::uint32_t> idleUntil) override;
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

    std::vector<TDriverListener*> Listeners;
    std::unique_ptr<TTapDisplay> TappedDisplay;
    bool Silent = false;
    bool InStep = false;
};
