// The page's sound keeper: a page starts no thread, and its audio opens at once, so the
// device is opened with the game and stays open until the game ends.
#include "platform/drivers/sdl/SdlSoundShared.h"

const bool TSdlSoundKeeper::StartsAtOnce = true;

void TSdlSoundKeeper::Start(std::unique_lock<std::mutex>& lock) {
    Shared->OpenDevice(lock);
}

void TSdlSoundKeeper::Finish() {
    std::unique_lock lock(Shared->Lock);
    if (Shared->Device == TDevice::Open) {
        Shared->CloseDevice(lock);
    }
    lock.unlock();
    Shared->StopAudio();
}
