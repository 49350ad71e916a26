/*
 * Runs the message loop for one main form on top of PlatformDriver. A Step dispatches the waiting
 * messages, calls the idle handler once, then either presents and waits or yields. Handlers run
 * inside Guarded, which turns an escaping exception into a call of HandleException so that the
 * loop can go on. Closing the main form only posts a quit; the loop ends once the Quit message is
 * dispatched and sets Ended.
 */
#include "platform/Application.h"

#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/VirtualKeys.h"

#include <cstdio>
#include <new>
#include <string>

TApplication* Application = nullptr;

TApplication::~TApplication() = default;

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    if (!Main) {
        Main = std::move(form);
    }
}

template <class F> void TApplication::Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("Unknown error"));
    }
}

void TApplication::HandleException(const std::exception& error) {
    if (!OnException) {
        ShowException(error);
        return;
    }
    // An exception from the handler itself is shown directly; passing it to HandleException again
    // could recurse without end.
    try {
        const TExceptionEvent handler = OnException;
        handler(this, error);
    } catch (const std::exception& inner) {
        ShowException(inner);
    }
}

void TApplication::ShowException(const std::exception& error) {
    // Its own words are only "std::bad_alloc".
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        PlatformDriver.ShowError(EOutOfMemory("go on").what());
        return;
    }
    PlatformDriver.ShowError(error.what());
}

void TApplication::ShowMainForm() {
    if (Shown || !Main) {
        return;
    }
    // Set before the form is shown, so that a nested or later call returns early and OnActivate is
    // not run twice.
    Shown = true;
    Main->WindowHandle = PlatformDriver.ShowForm(*Main);
    // The only form is the focused form from now on, so it is activated exactly once.
    if (Main->OnActivate) {
        Guarded([this] { Main->OnActivate(Main.get()); });
    }
}

void TApplication::Dispatch(const TMessage& message) {
    switch (message.Kind) {
    case TMessage::TKind::KeyDown:
        if (Main && Main->OnKeyDown) {
            Guarded([&] {
                std::uint16_t key = message.Key;
                const TKeyboard& keys = PlatformDriver.Keyboard();
                const TShiftState shift{keys.IsDown(VK_SHIFT), keys.IsDown(VK_MENU),
                                        keys.IsDown(VK_CONTROL)};
                // Copied: a handler may replace itself while it runs.
                const TKeyEvent handler = Main->OnKeyDown;
                handler(Main.get(), key, shift);
            });
        }
        break;
    case TMessage::TKind::KeyUp:
        break;
    case TMessage::TKind::Close:
        if (Main) {
            CloseForm(*Main);
        }
        break;
    case TMessage::TKind::Quit:
        // Stops ProcessMessages after this message: any still queued behind it are not dispatched.
        Ended = true;
        PlatformDriver.LoopEnded();
        break;
    }
}

bool TApplication::ProcessMessages() {
    TMessage message;
    while (!Ended && PlatformDriver.PeekMessage(message)) {
        Dispatch(message);
    }
    return !Ended;
}

bool TApplication::Idle() {
    // Stays true without a handler, or when the handler throws before changing it, so the loop
    // then sleeps instead of spinning.
    bool done = true;
    if (OnIdle) {
        Guarded([this, &done] {
            const TIdleEvent handler = OnIdle;
            handler(this, done);
        });
    }
    return done;
}

bool TApplication::Step() {
    if (!ProcessMessages()) {
        return false;
    }
    // Cleared before the idle call, so that a hint from an earlier turn cannot delay this one.
    IdleHint.reset();
    const bool done = Idle();
    // The idle handler may have called ProcessMessages and dispatched Quit there; waiting now
    // could block a loop that has already ended.
    if (Ended) {
        return false;
    }
    if (done) {
        // What the game drew straight onto the visible surface is shown before we sleep.
        PlatformDriver.Display().PresentIfChanged();
        PlatformDriver.WaitMessage();
    } else {
        PlatformDriver.YieldIdle(IdleHint);
    }
    return !Ended;
}

void TApplication::Run() {
    ShowMainForm();
    while (Step()) {
    }
}

void TApplication::CloseForm(TForm& form) {
    if (&form == Main.get()) {
        PlatformDriver.PostQuit();
    }
}
