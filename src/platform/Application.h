#pragma once
// The application object: the message loop with its idle hook, and the default error
// handler.

#include "platform/Driver.h"
#include "platform/Form.h"
#include "platform/Object.h"
#include "platform/Random.h"

#include <exception>
#include <memory>
#include <optional>

class TForm;

class TApplication : public TObject {
public:
    explicit TApplication(TDriver& driver) : PlatformDriver(driver) {}
    ~TApplication() override;

    void Initialize() {}
    // Makes a form; the first becomes the main form. The application owns it.
    template <class T> T* CreateForm() {
        auto form = std::make_unique<T>(*this);
        T* raw = form.get();
        AdoptForm(std::move(form));
        return raw;
    }
    // The same, naming the new form in reference, as the program's global form variable.
    template <class T> T* CreateForm(T*& reference) { return reference = CreateForm<T>(); }
    // Shows the main form and steps the loop until the main form is closed.
    void Run();
    // One turn of the message loop: every waiting message is dispatched, the idle handler
    // is called once, and then, if it is done, what was drawn on the visible surface is
    // shown and the loop waits for a message; if it is not, the driver yields briefly.
    // False once the loop has ended.
    bool Step();

    // At most one handler, or none. With its done flag left false the loop calls it again
    // at once instead of waiting for a message.
    TIdleEvent OnIdle;

    // For an idle handler that leaves its done flag false: it has nothing to do before the
    // clock reads clock, so the loop may sleep until then unless a message comes. Holds for
    // the one call it is made in.
    void IdleUntil(std::uint32_t clock) { IdleHint = clock; }

    TForm* MainForm() const { return Main.get(); }
    TDriver& Driver() const { return PlatformDriver; }
    TRandom& RandomGenerator() { return Generator; }

    // The pieces of Step, for the tests of the loop itself.
    void ShowMainForm();
    // Dispatches every waiting message; false once the loop has ended.
    bool ProcessMessages();
    // Calls the idle handler once; the done flag it leaves, true when there is none.
    bool Idle();
    bool Terminated() const { return Ended; }

    // Called for every error that a handler lets out; with none set, the default error
    // handler shows it. The loop goes on either way.
    TExceptionEvent OnException;

    void CloseForm(TForm& form);
    // What happens to an error a handler let out: OnException, or else ShowException.
    void HandleException(const std::exception& error);
    // The default error handler: the error's message in a message box.
    void ShowException(const std::exception& error);

private:
    void AdoptForm(std::unique_ptr<TForm> form);
    void Dispatch(const TMessage& message);
    template <class F> void Guarded(F&& handler);

    TDriver& PlatformDriver;
    std::unique_ptr<TForm> Main;
    TRandom Generator;
    bool Shown = false;
    bool Ended = false;
    std::optional<std::uint32_t> IdleHint;
};

// The application object, made by main.
extern TApplication* Application;
