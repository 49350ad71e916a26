#pragma once
// The driver of tests, the simulator and benchmarks: surfaces in memory, a message queue
// and key state filled by a script, a clock that moves only when told, and a sound device
// that keeps a log.

#include "platform/Driver.h"

#include <deque>
#include <string>
#include <vector>

class THeadlessDisplay : public TDisplay {
public:
    void SetMode(const TDisplayMode& mode) override { Mode = mode; }
    void RestoreMode() override { Mode = DesktopMode; }
    TDisplayMode CurrentMode() const override { return Mode; }
    void SetPalette(const TPaletteEntries& entries) override;
    const TPaletteEntries* CurrentPalette() const override;
    void SetVisibleSurface(TSurface* surface) override { Visible = surface; }
    void Present() override;
    void PresentIfChanged() override {}

    TSurface* VisibleSurface() const { return Visible; }
    std::size_t PresentCount = 0;
    std::size_t PaletteChanges = 0;
    // The mode before the game sets one; RestoreMode returns to it.
    TDisplayMode DesktopMode{640, 480, 32};

private:
    TDisplayMode Mode{640, 480, 32};
    TPaletteEntries Palette{};
    bool HasPalette = false;
    TSurface* Visible = nullptr;
};

// The Buffer of an event that names its sound only by file name.
constexpr std::size_t AnySoundBuffer = static_cast<std::size_t>(-1);

// One Play or Stop call on a sound buffer.
struct TSoundEvent {
    std::string FileName;
    TSoundCall Action = TSoundCall::Play;
    std::uint32_t Clock = 0;
    // Index of the buffer's sound in THeadlessDriver::LoadedSounds.
    std::size_t Buffer = AnySoundBuffer;
};

class THeadlessDriver;

class THeadlessSoundDevice : public TSoundDevice {
public:
    explicit THeadlessSoundDevice(THeadlessDriver& driver) : Driver(driver) {}
    std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const TWaveFormat& format,
                                                    std::span<const std::uint8_t> data,
                                                    std::string_view fileName) override;

private:
    THeadlessDriver& Driver;
};

// A sound as it was loaded, for mixing a scenario's sound into a WAV file.
struct TLoadedSound {
    std::string FileName;
    TWaveFormat Format;
    std::vector<std::uint8_t> Data;
};

class THeadlessDriver : public TDriver {
public:
    TDisplay& Display() override { return HeadlessDisplay; }
    TKeyboard& Keyboard() override { return Keys; }
    std::unique_ptr<TSoundDevice> OpenSoundDevice() override;
    std::uint32_t Clock() override { return Now; }
    void Sleep(std::uint32_t ms) override { Now += ms; }
    std::uint32_t TimeOfDay() override { return Seed; }
    std::uintptr_t ShowForm(TForm& form) override;
    void SetCursorVisible(bool visible) override { CursorVisible = visible; }
    bool PeekMessage(TMessage& message) override;
    void WaitMessage() override { ++Waits; }
    void YieldIdle(std::optional<std::uint32_t> idleUntil) override {
        ++Yields;
        IdleUntil = idleUntil;
    }
    void PostQuit() override { Queue.push_back(TMessage{TMessage::TKind::Quit, 0}); }
    void ShowError(const std::string& message) override;

    // The script's side.
    void KeyDown(std::uint16_t key);
    void KeyUp(std::uint16_t key);
    void PostClose() { Queue.push_back(TMessage{TMessage::TKind::Close, 0}); }
    void SetClock(std::uint32_t now) { Now = now; }
    void Advance(std::uint32_t ms) { Now += ms; }
    void SetSeed(std::uint32_t seed) { Seed = seed; }
    THeadlessDisplay& HeadlessScreen() { return HeadlessDisplay; }

    std::vector<std::string> Errors;
    std::vector<TSoundEvent> SoundLog;
    std::vector<TLoadedSound> LoadedSounds;
    bool CursorVisible = true;
    bool FormShown = false;
    // How often the loop waited for a message and how often it only yielded.
    std::size_t Waits = 0;
    std::size_t Yields = 0;
    // What the last yield was told of the idle handler's next work.
    std::optional<std::uint32_t> IdleUntil;

private:
    friend class THeadlessSoundBuffer;
    void LogSound(const TSoundEvent& event);

    THeadlessDisplay HeadlessDisplay;
    TKeyboard Keys;
    std::deque<TMessage> Queue;
    std::uint32_t Now = 0;
    std::uint32_t Seed = 1;
};
