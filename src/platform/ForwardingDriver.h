#pragma once
// A driver in front of another that passes every call through to it. What stands in front
// of a driver (the tap, a replay) derives from this and overrides only the calls it
// changes: a new call of the driver is passed through here, once.

#include "platform/Driver.h"

class TForwardingDriver : public TDriver {
public:
    explicit TForwardingDriver(TDriver& inner) : Inner(inner) {}
    TForwardingDriver(const TForwardingDriver&) = delete;
    TForwardingDriver& operator=(const TForwardingDriver&) = delete;

    TDisplay& Display() override { return Inner.Display(); }
    TKeyboard& Keyboard() override { return Inner.Keyboard(); }
    std::unique_ptr<TSoundDevice> OpenSoundDevice() override { return Inner.OpenSoundDevice(); }

    std::uint32_t Clock() override { return Inner.Clock(); }
    void Sleep(std::uint32_t ms) override { Inner.Sleep(ms); }
    std::uint32_t TimeOfDay() override { return Inner.TimeOfDay(); }

    std::uintptr_t ShowForm(TForm& form) override { return Inner.ShowForm(form); }
    void SetCursorVisible(bool visible) override { Inner.SetCursorVisible(visible); }

    bool PeekMessage(TMessage& message) override { return Inner.PeekMessage(message); }
    void WaitMessage() override { Inner.WaitMessage(); }
    void YieldIdle(std::optional<std::uint32_t> idleUntil) override { Inner.YieldIdle(idleUntil); }
    void PostQuit() override { Inner.PostQuit(); }
    void LoopEnded() override { Inner.LoopEnded(); }

    void ShowError(const std::string& message) override { Inner.ShowError(message); }

protected:
    TDriver& Inner;
};
