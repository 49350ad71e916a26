#pragma once
// The SDL_mixer device's life, apart from the sounds played through it. Opening a device may
// take as long as a sound server takes to answer, so it is never done on the game's thread:
// the game's sounds are voices, each on a mixer channel of its own, that play whenever a
// device is open. The device is open while a sound plays and closed a moment after the last
// one ends (an open device wakes the processor at every buffer, even in silence); a device
// that is lost is said so once and opened again, at a slow pace, while a sound wants it.
// Where no thread may be started (a web page) the device opens at once and stays open.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct TSdlOutputFormat;

class TSdlSoundKeeper {
public:
    // The default device at volume (1 to 100), opened for the first sound. When there is
    // none it says so in one line on standard error, and every voice is silent.
    explicit TSdlSoundKeeper(int volume);
    TSdlSoundKeeper(const TSdlSoundKeeper&) = delete;
    TSdlSoundKeeper& operator=(const TSdlSoundKeeper&) = delete;
    ~TSdlSoundKeeper();

    // What every device plays: the voices' samples are made for it once.
    static TSdlOutputFormat Output();

    // A voice of samples, which must outlive it; the lowest free channel, so that the n-th
    // voice made is channel n.
    int AddVoice(const std::uint8_t* samples, std::uint32_t bytes);
    void RemoveVoice(int channel);
    // From the start when the voice is silent; a voice that is sounding goes on. Without an
    // open device a voice sounds for as long as it would have, and starts when one opens.
    void Play(int channel, bool looping);
    void Stop(int channel);

    // What the watching thread and the device's lost event share, kept alive by both.
    struct TShared;

private:
    std::shared_ptr<TShared> Shared;
    // Starts what keeps the device, at the first sound, with the lock held, and ends it, as
    // the system allows.
    void Start(std::unique_lock<std::mutex>& lock);
    void Finish();
};
