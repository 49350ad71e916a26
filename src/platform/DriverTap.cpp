/*
 * Passes each call on to the wrapped driver and reports the ones worth watching through Tell,
 * leaving the values that go by unchanged. The display, the sound device and its buffers are
 * wrapped too, and each wrapper keeps a reference to the tap, so one list of listeners and one
 * Silent flag serve them all. The message calls also cut the loop into steps: the first
 * PeekMessage after an ended step opens the next, and WaitMessage, YieldIdle or LoopEnded closes
 * it. The tap must outlive the sound devices and buffers it hands out.
 */
#include "platform/DriverTap.h"

#include "platform/Surface.h"

class TDriverTap::TTapDisplay : public TDisplay {
public:
    TTapDisplay(TDisplay& inner, TDriverTap& tap) : Inner(inner), Tap(tap) {}

    void SetMode(const TDisplayMode& mode) override { Inner.SetMode(mode); }
    void RestoreMode() override { Inner.RestoreMode(); }
    TDisplayMode CurrentMode() const override { return Inner.CurrentMode(); }
    void SetPalette(const TPaletteEntries& entries) override { Inner.SetPalette(entries); }
    const TPaletteEntries* CurrentPalette() const override { return Inner.CurrentPalette(); }
    // The pointer is kept only so that Present can say what was shown; it is not owned, so the
    // surface must live until another, or null, is set here.
    void SetVisibleSurface(TSurface* surface) override {
        Visible = surface;
        Inner.SetVisibleSurface(surface);
    }
    // Listeners are told after the inner display has presented; with no visible surface there is
    // nothing to report and the call is only passed on.
    void Present() override {
        Inner.Present();
        if (Visible != nullptr) {
            Tap.Tell([this](TDriverListener& listener) { listener.Presented(*Visible); });
        }
    }
    void PresentIfChanged() override { Inner.PresentIfChanged(); }

private:
    TDisplay& Inner;
    TDriverTap& Tap;
    TSurface* Visible = nullptr;
};

class TDriverTap::TTapSoundBuffer : public TSoundBuffer {
public:
    TTapSoundBuffer(std::unique_ptr<TSoundBuffer> inner, std::string fileName, TDriverTap& tap)
        : Inner(std::move(inner)), FileName(std::move(fileName)), Tap(tap) {}
    void Play(bool looping) override {
        Called(looping ? TSoundCall::Loop : TSoundCall::Play);
        Inner->Play(looping);
    }
    void Stop() override {
        Called(TSoundCall::Stop);
        Inner->Stop();
    }

private:
    void Called(TSoundCall call) {
        Tap.Tell([&](TDriverListener& listener) { listener.SoundCalled(FileName, call); });
    }

    std::unique_ptr<TSoundBuffer> Inner;
    // A copy, because the view given to CreateSoundBuffer need not outlive that call, while Play
    // and Stop report the name later.
    std::string FileName;
    TDriverTap& Tap;
};

class TDriverTap::TTapSoundDevice : public TSoundDevice {
public:
    TTapSoundDevice(std::unique_ptr<TSoundDevice> inner, TDriverTap& tap)
        : Inner(std::move(inner)), Tap(tap) {}
    std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const TWaveFormat& format,
                                                    std::span<const std::uint8_t> data,
                                                    std::string_view fileName) override {
        return std::make_unique<TTapSoundBuffer>(Inner->CreateSoundBuffer(format, data, fileName),
                                                 std::string(fileName), Tap);
    }

private:
    std::unique_ptr<TSoundDevice> Inner;
    TDriverTap& Tap;
};

TDriverTap::TDriverTap(TDriver& inner)
    : TForwardingDriver(inner),
      TappedDisplay(std::make_unique<TTapDisplay>(inner.Display(), *this)) {}

// Defined here because the header only declares TTapDisplay, and unique_ptr needs the whole type
// to delete it.
TDriverTap::~TDriverTap() = default;

TDisplay& TDriverTap::Display() {
    return *TappedDisplay;
}

std::unique_ptr<TSoundDevice> TDriverTap::OpenSoundDevice() {
    return std::make_unique<TTapSoundDevice>(Inner.OpenSoundDevice(), *this);
}

std::uint32_t TDriverTap::Clock() {
    const std::uint32_t clock = Inner.Clock();
    Tell([clock](TDriverListener& listener) { listener.ClockRead(clock); });
    return clock;
}

std::uint32_t TDriverTap::TimeOfDay() {
    const std::uint32_t seed = Inner.TimeOfDay();
    Tell([seed](TDriverListener& listener) { listener.SeedRead(seed); });
    return seed;
}

bool TDriverTap::PeekMessage(TMessage& message) {
    // A step's first look for a message is where it begins: nothing comes before it.
    if (!InStep) {
        InStep = true;
        Tell([](TDriverListener& listener) { listener.StepBegan(); });
    }
    if (!Inner.PeekMessage(message)) {
        Tell([this](TDriverListener& listener) { listener.MessagesDone(Inner.Keyboard()); });
        return false;
    }
    Tell([&](TDriverListener& listener) { listener.MessageTaken(message, Inner.Keyboard()); });
    return true;
}

void TDriverTap::EndStep(TStepEnd end) {
    InStep = false;
    Tell([end](TDriverListener& listener) { listener.StepEnded(end); });
}

void TDriverTap::WaitMessage() {
    // The step is closed before the wait, so listeners hear of its end before the driver blocks.
    EndStep(TStepEnd::Waited);
    Inner.WaitMessage();
}

void TDriverTap::YieldIdle(std::optional<std::uint32_t> idleUntil) {
    EndStep(TStepEnd::Yielded);
    Inner.YieldIdle(idleUntil);
}

void TDriverTap::LoopEnded() {
    // The order matters: after Silence, Tell drops every event, so this last StepEnded would be
    // lost.
    EndStep(TStepEnd::LoopEnded);
    Silence();
    Inner.LoopEnded();
}

void TDriverTap::ShowError(const std::string& message) {
    Tell([&message](TDriverListener& listener) { listener.ErrorShown(message); });
    Inner.ShowError(message);
}
