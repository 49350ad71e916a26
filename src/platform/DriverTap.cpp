#include "platform/DriverTap.h"

#include "platform/Surface.h"

class TDriverTap::TTapDisplay : public TDisplay {
public:
    TTapDisplay(TDisplay& inner, TDriverListener& listener) : Inner(inner), Listener(listener) {}

    void SetMode(const TDisplayMode& mode) override { Inner.SetMode(mode); }
    void RestoreMode() override { Inner.RestoreMode(); }
    TDisplayMode CurrentMode() const override { return Inner.CurrentMode(); }
    void SetPalette(const TPaletteEntries& entries) override { Inner.SetPalette(entries); }
    const TPaletteEntries* CurrentPalette() const override { return Inner.CurrentPalette(); }
    void SetVisibleSurface(TSurface* surface) override {
        Visible = surface;
        Inner.SetVisibleSurface(surface);
    }
    void Present() override {
        Inner.Present();
        if (Visible != nullptr) {
            Listener.Presented(*Visible);
        }
    }
    void PresentIfChanged() override { Inner.PresentIfChanged(); }

private:
    TDisplay& Inner;
    TDriverListener& Listener;
    TSurface* Visible = nullptr;
};

namespace {

class TTapSoundBuffer : public TSoundBuffer {
public:
    TTapSoundBuffer(std::unique_ptr<TSoundBuffer> inner, std::string fileName,
                    TDriverListener& listener)
        : Inner(std::move(inner)), FileName(std::move(fileName)), Listener(listener) {}
    void Play(bool looping) override {
        Listener.SoundCalled(FileName, false, looping);
        Inner->Play(looping);
    }
    void Stop() override {
        Listener.SoundCalled(FileName, true, false);
        Inner->Stop();
    }

private:
    std::unique_ptr<TSoundBuffer> Inner;
    std::string FileName;
    TDriverListener& Listener;
};

class TTapSoundDevice : public TSoundDevice {
public:
    TTapSoundDevice(std::unique_ptr<TSoundDevice> inner, TDriverListener& listener)
        : Inner(std::move(inner)), Listener(listener) {}
    std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const TWaveFormat& format,
                                                    std::span<const std::uint8_t> data,
                                                    std::string_view fileName) override {
        return std::make_unique<TTapSoundBuffer>(Inner->CreateSoundBuffer(format, data, fileName),
                                                 std::string(fileName), Listener);
    }

private:
    std::unique_ptr<TSoundDevice> Inner;
    TDriverListener& Listener;
};

} // namespace

TDriverTap::TDriverTap(TDriver& inner, TDriverListener& listener)
    : Inner(inner), Listener(listener),
      TappedDisplay(std::make_unique<TTapDisplay>(inner.Display(), listener)) {}

TDriverTap::~TDriverTap() = default;

TDisplay& TDriverTap::Display() {
    return *TappedDisplay;
}

std::unique_ptr<TSoundDevice> TDriverTap::OpenSoundDevice() {
    return std::make_unique<TTapSoundDevice>(Inner.OpenSoundDevice(), Listener);
}

std::uint32_t TDriverTap::Clock() {
    const std::uint32_t clock = Inner.Clock();
    Listener.ClockRead(clock);
    return clock;
}

std::uint32_t TDriverTap::TimeOfDay() {
    const std::uint32_t seed = Inner.TimeOfDay();
    Listener.SeedRead(seed);
    return seed;
}

bool TDriverTap::PeekMessage(TMessage& message) {
    if (!Inner.PeekMessage(message)) {
        Listener.MessagesDone(Inner.Keyboard());
        return false;
    }
    Listener.MessageTaken(message, Inner.Keyboard());
    return true;
}

void TDriverTap::WaitMessage() {
    Listener.StepEnded(true);
    Inner.WaitMessage();
}

void TDriverTap::YieldIdle(std::optional<std::uint32_t> idleUntil) {
    Listener.StepEnded(false);
    Inner.YieldIdle(idleUntil);
}

void TDriverTap::ShowError(const std::string& message) {
    Listener.ErrorShown(message);
    Inner.ShowError(message);
}
