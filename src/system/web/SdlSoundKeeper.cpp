// The page's sound keeper: a page starts no thread, and its audio opens at once, so the
// device is opened in the turn of the first sound and stays open until the game ends. No
// audio context is made before: a browser's costs a long task to make and some 20 MB.
#include "drivers/sdl/SdlSoundShared.h"

#include <emscripten.h>

namespace {

// Every key asks the browser to start the sound (SDL's own listeners do so, and the page's),
// so a key that ends the game leaves a resume pending that closing the audio then turns
// down. Nobody waits on those; their refusal is no error.
// clang-format off
EM_JS(void, TakeRefusedResumes, (), {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context || context.brenolResume) {
        return;
    }
    context.brenolResume = context.resume;
    context.resume = function() {
        const asked = context.brenolResume();
        asked.catch(function() {});
        return asked;
    };
});
// clang-format on

} // namespace

void TSdlSoundKeeper::Start(std::unique_lock<std::mutex>& lock) {
    Shared->OpenDevice(lock);
    TakeRefusedResumes();
}

void TSdlSoundKeeper::Finish() {
    std::unique_lock lock(Shared->Lock);
    if (Shared->Device == TDevice::Open) {
        Shared->CloseDevice(lock);
    }
    lock.unlock();
    Shared->StopAudio();
}
