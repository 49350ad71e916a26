#pragma once
// Which GL renderer this machine has: the answer decides between the two present paths. On
// Linux it is asked in a child process started before SDL, so that a software rasterizer
// loaded to give it (Mesa's llvmpipe holds some 60 MB) never burdens the game itself; on
// Windows, which has no fork, in the game's own process. In a browser WebGL is asked on a
// canvas of its own: the page's one canvas would be taken by the context GL is asked on.
// One file a system: system/{linux,windows,web}/SdlGlProbe.cpp.

#include <memory>
#include <string>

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
    // What asking takes on this system while the answer is awaited: on Linux the child
    // and the pipe that brings its answer.
    struct TAsking;
    std::unique_ptr<TAsking> Asking;
};
