#pragma once
// A driver is everything the platform needs from the machine: the window and display,
// the message queue, the key state, the clock and the sound device. The game never
// sees which driver runs.

#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/SoundDevice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TForm;

struct TMessage {
    enum class TKind { KeyDown, KeyUp, Close, Quit };
    TKind Kind = TKind::Quit;
    std::uint16_t Key = 0;
};

class TDriver {
public:
    virtual ~TDriver() = default;

    virtual TDisplay& Display() = 0;
    virtual TKeyboard& Keyboard() = 0;
    // A sound device; one that plays nothing when the machine has none.
    virtual std::unique_ptr<TSoundDevice> OpenSoundDevice() = 0;

    // Milliseconds, wrapping at 2^32.
    virtual std::uint32_t Clock() = 0;
    // Waits ms milliseconds, doing nothing else.
    virtual void Sleep(std::uint32_t ms) = 0;
    // Milliseconds since midnight, which seeds the random generator.
    virtual std::uint32_t TimeOfDay() = 0;

    // The main form's window: made when the message loop first shows the form.
    virtual std::uintptr_t ShowForm(TForm& form) = 0;
    virtual void SetCursorVisible(bool visible) = 0;

    // Takes the next waiting message, if any, without waiting.
    virtual bool PeekMessage(TMessage& message) = 0;
    // Waits until a message is waiting.
    virtual void WaitMessage() = 0;
    // Called when an idle handler wants to be called again: gives up the processor
    // briefly instead of spinning. With idleUntil the handler has nothing to do before the
    // clock reads that: the driver may wait for a message until just before then.
    virtual void YieldIdle(std::optional<std::uint32_t> idleUntil) = 0;
    virtual void PostQuit() = 0;
    // The loop took the quit message and has ended: no step follows.
    virtual void LoopEnded() {}

    // The default error handler's display.
    virtual void ShowError(const std::string& message) = 0;
};
