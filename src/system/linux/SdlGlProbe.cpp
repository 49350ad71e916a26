#include "drivers/sdl/SdlGlProbe.h"

#include "drivers/sdl/SdlGl.h"

#include <SDL.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Linux asks in a child process, so that a software rasterizer loaded to answer never
// burdens the game itself.

namespace {

// A GL driver that takes longer than this to start is taken for none.
constexpr int ProbeTimeoutMs = 5000;

} // namespace

struct TSdlGlProbe::TAsking {
    pid_t Child;
    int Pipe;
    TAsking(pid_t child, int pipe) : Child(child), Pipe(pipe) {}
    ~TAsking() {
        ::close(Pipe);
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
    }
    TAsking(const TAsking&) = delete;
    TAsking& operator=(const TAsking&) = delete;
};

TSdlGlProbe::TSdlGlProbe(bool ask) {
    int ends[2];
    if (!ask || ::pipe(ends) != 0) {
        return;
    }
    // Before SDL has started a thread or opened a connection that the child would share.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            const std::string name = AskGlOnHiddenWindow();
            [[maybe_unused]] const ::ssize_t written = ::write(ends[1], name.data(), name.size());
        }
        // Nothing of the parent's is ours to run down: no destructors, no exit handlers.
        ::_exit(0);
    }
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        return;
    }
    Asking = std::make_unique<TAsking>(child, ends[0]);
}

TSdlGlProbe::~TSdlGlProbe() = default;

const std::string& TSdlGlProbe::Renderer() {
    if (!Asking) {
        return Answer;
    }
    char buffer[256];
    ::pollfd wait{Asking->Pipe, POLLIN, 0};
    while (::poll(&wait, 1, ProbeTimeoutMs) > 0) {
        const ::ssize_t got = ::read(Asking->Pipe, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        Answer.append(buffer, static_cast<std::size_t>(got));
    }
    Asking.reset();
    return Answer;
}
