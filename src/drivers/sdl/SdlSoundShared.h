#pragma once
// What the sound keeper's parts share: its voices and the state of the device, under one
// lock. Only the keeper's own files include it.

#include "drivers/sdl/SdlSoundKeeper.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

struct TVoice {
    enum class TWant { None, Once, Loop };
    Mix_Chunk Chunk{};
    bool InUse = false;
    // What the game last asked of it, and when: it sounds while a device is open again.
    TWant Want = TWant::None;
    Uint32 Since = 0;
    Uint32 LengthMs = 0;
};

// Changing: the keeper opens or closes the device outside the lock, and no one else may
// call the mixer meanwhile. Absent: there never was one to open.
enum class TDevice { Closed, Changing, Open, Absent };

struct TSdlSoundKeeper::TShared {
    std::mutex Lock;
    // A voice wants a device, the device was lost, or the keeper is to end.
    std::condition_variable Changed;
    int Volume = 100;
    // By channel; each voice stays where it is, for the mixer holds its chunk's address.
    std::vector<std::unique_ptr<TVoice>> Voices;
    TDevice Device = TDevice::Closed;
    int Allocated = 0;
    // The keeper was started, at the first sound.
    bool Started = false;
    bool AudioStarted = false;
    bool EverOpened = false;
    bool Lost = false;
    // Lost and said so; it says when it is back.
    bool Silenced = false;
    // The keeper is waiting on SDL to open the device.
    bool Opening = false;
    bool Quit = false;
    bool Abandoned = false;
    bool Done = false;
    // The last moment a voice sounded, or was asked to.
    Uint32 LastHeard = 0;
    Uint32 RetryAt = 0;

    bool Sounding(const TVoice& voice, Uint32 now) const;
    bool Wanted(Uint32 now) const;
    // With the device just opened: every voice that would be sounding starts.
    void StartWanted(Uint32 now);
    void FitChannels();
    // Each lets the lock go while SDL works, with the device Changing; false, and Closed
    // or Absent, when it could not be opened.
    bool OpenDevice(std::unique_lock<std::mutex>& lock);
    void CloseDevice(std::unique_lock<std::mutex>& lock);
    // Says once that the device is gone, until it is back.
    void Silence();
    // The end of SDL's audio, once the device is closed.
    void StopAudio();
    static int SDLCALL HearLoss(void* data, SDL_Event* event);
};
