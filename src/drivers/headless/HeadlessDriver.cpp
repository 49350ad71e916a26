/*
 * Carries out the headless driver's calls in memory, so a script can stand in for the player. Key
 * calls change the key state and queue a message, which PeekMessage hands out oldest first. Sound
 * buffers play nothing: each call is added to SoundLog with the driver's clock and an index into
 * LoadedSounds.
 */
#include "drivers/headless/HeadlessDriver.h"

void THeadlessDisplay::SetPalette(const TPaletteEntries& entries) {
    Palette = entries;
    HasPalette = true;
    ++PaletteChanges;
}

// Null until the first SetPalette; RestoreMode does not clear the palette.
const TPaletteEntries* THeadlessDisplay::CurrentPalette() const {
    return HasPalette ? &Palette : nullptr;
}

void THeadlessDisplay::Present() {
    ++PresentCount;
}

// Keeps a reference to the driver, which must outlive the buffer.
class THeadlessSoundBuffer : public TSoundBuffer {
public:
    THeadlessSoundBuffer(THeadlessDriver& driver, std::string fileName, std::size_t index)
        : Driver(driver), FileName(std::move(fileName)), Index(index) {}
    void Play(bool looping) override {
        Driver.LogSound(
            {FileName, looping ? TSoundCall::Loop : TSoundCall::Play, Driver.Clock(), Index});
    }
    void Stop() override { Driver.LogSound({FileName, TSoundCall::Stop, Driver.Clock(), Index}); }

private:
    THeadlessDriver& Driver;
    std::string FileName;
    std::size_t Index;
};

std::unique_ptr<TSoundBuffer> THeadlessSoundDevice::CreateSoundBuffer(
    const TWaveFormat& format, std::span<const std::uint8_t> data, std::string_view fileName) {
    CheckPlayableFormat(format, data.size(), fileName);
    Driver.LoadedSounds.push_back(
        TLoadedSound{std::string(fileName), format, {data.begin(), data.end()}});
    // The index of the entry just added: the third sound loaded gets 2, even if its file name
    // repeats. Removing or reordering entries would make logged indices wrong.
    return std::make_unique<THeadlessSoundBuffer>(Driver, std::string(fileName),
                                                  Driver.LoadedSounds.size() - 1);
}

std::unique_ptr<TSoundDevice> THeadlessDriver::OpenSoundDevice() {
    return std::make_unique<THeadlessSoundDevice>(*this);
}

std::uintptr_t THeadlessDriver::ShowForm(TForm&) {
    FormShown = true;
    return 1;
}

bool THeadlessDriver::PeekMessage(TMessage& message) {
    if (Queue.empty()) {
        return false;
    }
    message = Queue.front();
    Queue.pop_front();
    return true;
}

void THeadlessDriver::ShowError(const std::string& message) {
    Errors.push_back(message);
}

void THeadlessDriver::KeyDown(std::uint16_t key) {
    // The state changes at once, while the message waits its turn in the queue.
    Keys.Press(key);
    Queue.push_back(TMessage{TMessage::TKind::KeyDown, key});
}

void THeadlessDriver::KeyUp(std::uint16_t key) {
    Keys.Release(key);
    Queue.push_back(TMessage{TMessage::TKind::KeyUp, key});
}

void THeadlessDriver::LogSound(const TSoundEvent& event) {
    SoundLog.push_back(event);
}
