// The desktop's sound keeper: a thread of its own opens, closes and reopens the device, and
// sleeps while nothing changes.
#include "drivers/sdl/SdlSoundShared.h"

#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

// A device silent this long is closed; the bonus count's sounds, a few hundredths of a
// second apart, keep it open.
constexpr Uint32 IdleMs = 1000;
// A lost device is tried again this often while a sound wants it.
constexpr Uint32 RetryMs = 3000;
// A keeper still waiting on a sound server when the game ends is left to the process's end,
// and touches nothing of SDL's after that.
constexpr auto FinishWait = 500ms;
// A sound server's client needs little of it.
constexpr std::size_t KeeperStack = 256 * 1024;

void Keep(TSdlSoundKeeper::TShared& shared) {
    std::unique_lock lock(shared.Lock);
    while (!shared.Quit && shared.Device != TDevice::Absent) {
        if (shared.Abandoned) {
            return;
        }
        const Uint32 now = SDL_GetTicks();
        if (shared.Device == TDevice::Open && shared.Lost) {
            shared.CloseDevice(lock);
            shared.Silence();
            shared.RetryAt = now + RetryMs;
            continue;
        }
        const bool wanted = shared.Wanted(now);
        const auto untilRetry = static_cast<std::int32_t>(shared.RetryAt - now);
        if (shared.Device == TDevice::Closed && wanted && (!shared.Silenced || untilRetry <= 0)) {
            if (!shared.OpenDevice(lock)) {
                shared.RetryAt = SDL_GetTicks() + RetryMs;
            }
            continue;
        }
        if (shared.Device == TDevice::Open) {
            if (Mix_Playing(-1) > 0) {
                shared.LastHeard = now;
            } else if (now - shared.LastHeard >= IdleMs) {
                shared.CloseDevice(lock);
                continue;
            }
            shared.Changed.wait_for(lock, std::chrono::milliseconds(IdleMs));
        } else if (wanted) {
            shared.Changed.wait_for(lock, std::chrono::milliseconds(untilRetry));
        } else {
            shared.Changed.wait(lock);
        }
    }
    if (shared.Abandoned) {
        return;
    }
    if (shared.Device == TDevice::Open) {
        shared.CloseDevice(lock);
    }
    // SDL takes its own lock to drop the loss watch, which it holds while the watch runs.
    lock.unlock();
    shared.StopAudio();
    lock.lock();
    shared.Done = true;
    shared.Changed.notify_all();
}

} // namespace

void TSdlSoundKeeper::Start(std::unique_lock<std::mutex>&) {
    // Owned by the thread too, which may outlive the keeper (FinishWait).
    auto* owned = new std::shared_ptr<TShared>(Shared);
    SDL_Thread* thread = SDL_CreateThreadWithStackSize(
        [](void* data) {
            const std::unique_ptr<std::shared_ptr<TShared>> shared(
                static_cast<std::shared_ptr<TShared>*>(data));
            Keep(**shared);
            return 0;
        },
        "BrenolSound", KeeperStack, owned);
    if (thread == nullptr) {
        delete owned;
        std::fprintf(stderr,
                     "brenol: not enough memory to start the sound device (%s); "
                     "playing silently\n",
                     SDL_GetError());
        Shared->Device = TDevice::Absent;
        Shared->Done = true;
        return;
    }
    SDL_DetachThread(thread);
}

void TSdlSoundKeeper::Finish() {
    std::unique_lock lock(Shared->Lock);
    if (!Shared->Started) {
        return;
    }
    Shared->Quit = true;
    Shared->Changed.notify_all();
    // A close ends soon; an open may wait on a sound server for as long as it likes.
    const auto deadline = std::chrono::steady_clock::now() + FinishWait;
    while (!Shared->Done) {
        if (!Shared->Opening) {
            Shared->Changed.wait(lock);
        } else if (Shared->Changed.wait_until(lock, deadline) == std::cv_status::timeout &&
                   Shared->Opening) {
            Shared->Abandoned = true;
            return;
        }
    }
}
