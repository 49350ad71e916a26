#include "system/web/SdlSoundFeed.h"

#include <SDL_mixer.h>
#include <emscripten.h>

namespace {

// A running audio context keeps the browser's audio thread at work even in silence, so it is
// suspended a moment after the last sound has been heard, or after a gesture woke it for none;
// a sound asked for resumes it in the same turn. While the page is hidden its clock's own
// rule holds (suspended, and running again once shown). A context that never ran is left to
// the page's gestures: the browser would refuse it and say so.
// clang-format off
EM_JS(void, FeedContext, (int playing), {
    const sdl = Module.SDL2;
    const audio = sdl && sdl.audio;
    const context = sdl && sdl.audioContext;
    if (!audio || !context) {
        return;
    }
    const holdMs = 1000;
    const now = performance.now();
    if (!audio.brenolQuiet) {
        audio.brenolQuiet = {heard: -Infinity, since: 0, running: false, ran: false, asked: null};
    }
    const quiet = audio.brenolQuiet;
    if (playing) {
        quiet.heard = now;
    }
    // One change asked at a time; one the browser never answers is given up after a while.
    if (quiet.asked !== null && now - quiet.asked < holdMs) {
        return;
    }
    const running = context.state === "running";
    if (running && !quiet.running) {
        quiet.since = now;
        quiet.ran = true;
    }
    quiet.running = running;
    const settled = function() {
        quiet.asked = null;
    };
    if (running) {
        if (!playing && now - Math.max(quiet.heard, quiet.since) > holdMs) {
            quiet.asked = now;
            context.suspend().then(settled, settled);
            if (audio.flush) {
                audio.flush();
            }
        } else if (audio.feed) {
            audio.feed();
        }
    } else if (playing && quiet.ran && !document.hidden && context.state === "suspended") {
        quiet.asked = now;
        context.resume().then(function() {
            settled();
            if (audio.feed) {
                audio.feed();
            }
        }, settled);
    }
});
// clang-format on

} // namespace

void FeedPageSound() {
    // With no device open the mixer has no channels, and nothing plays.
    FeedContext(Mix_Playing(-1) > 0 ? 1 : 0);
}
