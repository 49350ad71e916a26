/*
 * Voices remember what the game last asked of them, whether or not a device is open, and that
 * record is what lets sounds resume when one opens. Play and Stop update the record under the
 * shared lock and call the mixer only while the device is Open. OpenDevice and CloseDevice mark it
 * Changing before they release the lock for SDL's slow calls, which keeps the other methods off
 * the mixer meanwhile. After a successful opening, channels are allocated for all voices and those
 * still wanted are started.
 */
#include "drivers/sdl/SdlSoundKeeper.h"

#include "codec/SdlMemory.h"
#include "drivers/sdl/SdlSound.h"
#include "drivers/sdl/SdlSoundShared.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int OutputRate = 48000;
constexpr int OutputChannels = 2;
// Two channels of 2 bytes each: 4 bytes a frame. AddVoice works out a voice's length from it.
constexpr int OutputFrameBytes = OutputChannels * 2;
// 2048 frames at 48 kHz: about 43 ms a buffer, so a sound starts within a frame or two,
// and an open device wakes some 23 times a second.
constexpr int OutputFrames = 2048;
// The header spells SDL's code as a number; the build stops where that number is not the native
// byte order.
static_assert(TSdlOutputFormat{}.SampleFormat == AUDIO_S16SYS);

} // namespace

TSdlOutputFormat TSdlSoundKeeper::Output() {
    return {OutputRate, AUDIO_S16SYS, static_cast<std::uint8_t>(OutputChannels)};
}

// The unsigned difference stays right when SDL's tick count wraps: from Since 4294967290 to now 4
// is 10 ms. A 500 ms voice started at 1000 sounds up to 1499 and is over at 1500.
bool TSdlSoundKeeper::TShared::Sounding(const TVoice& voice, Uint32 now) const {
    return voice.Want == TVoice::TWant::Loop ||
           (voice.Want == TVoice::TWant::Once && now - voice.Since < voice.LengthMs);
}

bool TSdlSoundKeeper::TShared::Wanted(Uint32 now) const {
    return std::any_of(Voices.begin(), Voices.end(), [&](const std::unique_ptr<TVoice>& voice) {
        return voice->InUse && Sounding(*voice, now);
    });
}

// A voice starts from its first sample, however much of its time has passed. The mixer's loop
// count is -1 for endless and 0 for a single pass.
void TSdlSoundKeeper::TShared::StartWanted(Uint32 now) {
    for (std::size_t channel = 0; channel < Voices.size(); ++channel) {
        TVoice& voice = *Voices[channel];
        if (voice.InUse && Sounding(voice, now)) {
            Mix_PlayChannel(static_cast<int>(channel), &voice.Chunk,
                            voice.Want == TVoice::TWant::Loop ? -1 : 0);
        }
    }
}

// Without an open device there is nothing to do here, since OpenDevice allocates for all the
// voices there are by then.
void TSdlSoundKeeper::TShared::FitChannels() {
    if (Device == TDevice::Open && Allocated < static_cast<int>(Voices.size())) {
        Allocated = Mix_AllocateChannels(static_cast<int>(Voices.size()));
    }
}

// Device ids in use are above zero, so a zero id is not an opened device. The handler only sets a
// flag and wakes the waiter: closing the device here would wait for the very thread that is
// running it.
int SDLCALL TSdlSoundKeeper::TShared::HearLoss(void* data, SDL_Event* event) {
    // Called on the audio thread that lost its device, which holds none of our locks.
    if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0 &&
        event->adevice.which != 0) {
        auto& shared = *static_cast<TShared*>(data);
        const std::lock_guard lock(shared.Lock);
        shared.Lost = true;
        shared.Changed.notify_all();
    }
    return 1;
}

// The caller holds the lock and holds it again on return, whatever the outcome.
bool TSdlSoundKeeper::TShared::OpenDevice(std::unique_lock<std::mutex>& lock) {
    Device = TDevice::Changing;
    Opening = true;
    // Cleared before the opening, not after it, so that a loss reported while SDL works is kept.
    Lost = false;
    lock.unlock();
    std::string error;
    // The audio subsystem and the event watch are started once and stay through later closings,
    // until StopAudio. If starting fails, the error also skips the opening below.
    if (!AudioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            AudioStarted = true;
            SDL_AddEventWatch(HearLoss, this);
        } else {
            error = SdlRanOutOfMemory() ? EOutOfMemory("start audio").what()
                                        : std::string("cannot start audio: ") + SDL_GetError();
        }
    }
    // Always the one format the voices were made for: SDL converts for the device.
    if (error.empty() && Mix_OpenAudioDevice(OutputRate, AUDIO_S16SYS, OutputChannels, OutputFrames,
                                             nullptr, 0) != 0) {
        error = SdlRanOutOfMemory() ? EOutOfMemory("open it").what() : Mix_GetError();
    }
    lock.lock();
    Opening = false;
    Changed.notify_all();
    // Device is left at Changing here, so the other methods go on avoiding the mixer.
    if (Abandoned) {
        return false;
    }
    if (!error.empty()) {
        if (!EverOpened) {
            std::fprintf(stderr, "brenol: no sound device (%s); playing silently\n", error.c_str());
        } else {
            Silence();
        }
        // A failure before any success is final, Absent; after one success the device counts as
        // Closed and can be opened again.
        Device = EverOpened ? TDevice::Closed : TDevice::Absent;
        return false;
    }
    if (Silenced) {
        std::fprintf(stderr, "brenol: the sound device is back\n");
        Silenced = false;
    }
    EverOpened = true;
    Device = TDevice::Open;
    // Scales percent to the mixer's range of 128: volume 50 gives 50 * 128 / 100 = 64.
    Mix_MasterVolume(std::clamp(Volume, 0, 100) * MIX_MAX_VOLUME / 100);
    // The voices are counted with the lock held again, so those added during the opening get
    // channels too. This must come before StartWanted, which plays on them.
    Allocated = Mix_AllocateChannels(std::max(static_cast<int>(Voices.size()), 1));
    const Uint32 now = SDL_GetTicks();
    LastHeard = now;
    StartWanted(now);
    return true;
}

void TSdlSoundKeeper::TShared::Silence() {
    if (!Silenced) {
        std::fprintf(stderr, "brenol: the sound device was lost; playing silently until it is "
                             "back\n");
        Silenced = true;
    }
}

void TSdlSoundKeeper::TShared::CloseDevice(std::unique_lock<std::mutex>& lock) {
    // Nothing may still play from a voice once the lock is let go: its samples may go.
    Mix_HaltChannel(-1);
    // Set before the lock goes: from here RemoveVoice, Play and Stop make no mixer calls.
    Device = TDevice::Changing;
    lock.unlock();
    Mix_CloseAudio();
    lock.lock();
    Device = TDevice::Closed;
}

void TSdlSoundKeeper::TShared::StopAudio() {
    if (AudioStarted) {
        // The watch holds a pointer to this object, so it is taken off along with the audio it
        // listens to.
        SDL_DelEventWatch(HearLoss, this);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioStarted = false;
    }
}

TSdlSoundKeeper::TSdlSoundKeeper(int volume) : Shared(std::make_shared<TShared>()) {
    Shared->Volume = volume;
}

TSdlSoundKeeper::~TSdlSoundKeeper() {
    Finish();
}

int TSdlSoundKeeper::AddVoice(const std::uint8_t* samples, std::uint32_t bytes) {
    const std::lock_guard lock(Shared->Lock);
    auto& voices = Shared->Voices;
    auto free = std::find_if(voices.begin(), voices.end(),
                             [](const std::unique_ptr<TVoice>& voice) { return !voice->InUse; });
    if (free == voices.end()) {
        voices.push_back(std::make_unique<TVoice>());
        free = voices.end() - 1;
    }
    TVoice& voice = **free;
    // Clears what a former owner of the slot left, such as a Loop that would start the new samples
    // unasked.
    voice = TVoice{};
    voice.InUse = true;
    // SDL_mixer only reads the samples of a chunk it did not allocate.
    voice.Chunk = Mix_Chunk{0, const_cast<Uint8*>(samples), bytes, MIX_MAX_VOLUME};
    // Rounded up to a whole millisecond: 100000 bytes are 25000 frames, 520.83 ms, kept as 521. In
    // 32 bits, frames * 1000 would overflow after about 89 seconds of sound.
    const std::uint64_t frames = bytes / OutputFrameBytes;
    voice.LengthMs = static_cast<Uint32>((frames * 1000 + OutputRate - 1) / OutputRate);
    Shared->FitChannels();
    return static_cast<int>(free - voices.begin());
}

// The channel is halted before its chunk is wiped. The slot itself stays, since erasing it would
// shift the channel numbers of later voices.
void TSdlSoundKeeper::RemoveVoice(int channel) {
    const std::lock_guard lock(Shared->Lock);
    if (Shared->Device == TDevice::Open) {
        Mix_HaltChannel(channel);
    }
    *Shared->Voices[static_cast<std::size_t>(channel)] = TVoice{};
}

void TSdlSoundKeeper::Play(int channel, bool looping) {
    std::unique_lock lock(Shared->Lock);
    TVoice& voice = *Shared->Voices[static_cast<std::size_t>(channel)];
    // An empty sound returns before the keeper is started, so it never causes a device to be
    // opened.
    if (voice.Chunk.alen == 0) {
        return;
    }
    // Not before: start-up errors come first, and SDL's error box forks, which a thread
    // busy in a library at that moment (starting, or opening a device) may deadlock.
    if (!Shared->Started) {
        Shared->Started = true;
        Start(lock);
    }
    const Uint32 now = SDL_GetTicks();
    Shared->LastHeard = now;
    // With an open device the mixer knows whether the voice sounds; otherwise its recorded request
    // and time tell. A voice still sounding keeps its earlier request, so asking for a loop during
    // a single pass changes nothing.
    if (Shared->Device == TDevice::Open) {
        if (Mix_Playing(channel) != 0) {
            return;
        }
        Mix_PlayChannel(channel, &voice.Chunk, looping ? -1 : 0);
    } else if (Shared->Sounding(voice, now)) {
        return;
    }
    voice.Want = looping ? TVoice::TWant::Loop : TVoice::TWant::Once;
    voice.Since = now;
    // Only a closed device needs waking for. One being opened starts this voice through
    // StartWanted, from the request just recorded.
    if (Shared->Device == TDevice::Closed) {
        Shared->Changed.notify_all();
    }
}

void TSdlSoundKeeper::Stop(int channel) {
    const std::lock_guard lock(Shared->Lock);
    // Forgetting the request matters even without a device, or the next opening would start the
    // voice again.
    Shared->Voices[static_cast<std::size_t>(channel)]->Want = TVoice::TWant::None;
    if (Shared->Device == TDevice::Open) {
        Mix_HaltChannel(channel);
    }
}
