#include "platform/drivers/sdl/SdlGlProbe.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

std::string CurrentGlRenderer() {
    constexpr unsigned int GlRenderer = 0x1F01;
    using TGetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

#ifndef __EMSCRIPTEN__
namespace {

// A GL driver that takes longer than this to start is taken for none.
constexpr int ProbeTimeoutMs = 5000;

std::string AskGl() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        return "";
    }
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        name = CurrentGlRenderer();
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

} // namespace
#endif

#ifdef __EMSCRIPTEN__

// A page has one canvas, which a window to ask GL on would take; the canvas's own pixels,
// the software path, serve a page well, so there is nothing to ask.
TSdlGlProbe::TSdlGlProbe([[maybe_unused]] bool ask) {}

TSdlGlProbe::~TSdlGlProbe() = default;

const std::string& TSdlGlProbe::Renderer() {
    return Answer;
}

#else

TSdlGlProbe::TSdlGlProbe(bool ask) {
    int ends[2];
    if (!ask || ::pipe(ends) != 0) {
        return;
    }
    // Before SDL has started a thread or opened a connection that the child would share.
    Child = ::fork();
    if (Child == 0) {
        ::close(ends[0]);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            const std::string name = AskGl();
            [[maybe_unused]] const ::ssize_t written = ::write(ends[1], name.data(), name.size());
        }
        // Nothing of the parent's is ours to run down: no destructors, no exit handlers.
        ::_exit(0);
    }
    ::close(ends[1]);
    if (Child < 0) {
        ::close(ends[0]);
        return;
    }
    Pipe = ends[0];
}

TSdlGlProbe::~TSdlGlProbe() {
    if (Pipe >= 0) {
        ::close(Pipe);
    }
    if (Child > 0) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
    }
}

const std::string& TSdlGlProbe::Renderer() {
    if (Answered) {
        return Answer;
    }
    Answered = true;
    if (Pipe < 0) {
        return Answer;
    }
    char buffer[256];
    ::pollfd wait{Pipe, POLLIN, 0};
    while (::poll(&wait, 1, ProbeTimeoutMs) > 0) {
        const ::ssize_t got = ::read(Pipe, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        Answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(Pipe);
    Pipe = -1;
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
    Child = -1;
    return Answer;
}

#endif
