#pragma once
// Which GL renderer this machine has, asked in a child process started before SDL: the
// answer decides between the two present paths, and a software rasterizer loaded to give it
// (Mesa's llvmpipe holds some 60 MB) then never burdens the game itself. In a browser, where
// there are no processes, it is asked in place when it is needed.

#include <string>
#include <sys/types.h>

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
    bool Asked;
    bool Answered = false;
    std::string Answer;
    pid_t Child = -1;
    int Pipe = -1;
};
