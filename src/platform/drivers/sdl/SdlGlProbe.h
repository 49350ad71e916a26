#pragma once
// Which GL renderer this machine has, asked in a child process started before SDL: the
// answer decides between the two present paths, and a software rasterizer loaded to give it
// (Mesa's llvmpipe holds some 60 MB) then never burdens the game itself. In a browser nothing
// is asked: the page's one canvas would be taken by the window GL is asked on, and the
// canvas's own pixels serve a page well.

#include <string>
#include <sys/types.h>

// GL_RENDERER of the current GL context; "" when it cannot be asked.
std::string CurrentGlRenderer();

class TSdlGlProbe {
public:
    // With ask false nothing is asked, and Renderer answers "".
    explicit TSdlGlProbe(bool ask);
    ~TSdlGlProbe();
    TSdlGlProbe(const TSdlGlProbe&) = delete;
    TSdlGlProbe& operator=(const TSdlGlProbe&) = delete;

    // GL_RENDERER of a context on a hidden window, "" when there is no GL; waits for the
    // child the first time.
    const std::string& Renderer();

private:
    std::string Answer;
#ifndef __EMSCRIPTEN__
    bool Answered = false;
    pid_t Child = -1;
    int Pipe = -1;
#endif
};
