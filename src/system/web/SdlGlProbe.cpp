#include "drivers/sdl/SdlGlProbe.h"

#include <emscripten.h>

#include <cstdlib>

struct TSdlGlProbe::TAsking {};

namespace {

// WebGL's renderer, asked on a canvas of its own, which is then dropped; the game's canvas
// stays free for either present path. Null when the browser has no WebGL.
// clang-format off
EM_JS(char*, AskWebGl, (), {
    const gl = document.createElement("canvas").getContext("webgl");
    if (!gl) {
        return 0;
    }
    const debug = gl.getExtension("WEBGL_debug_renderer_info");
    const name = String(gl.getParameter(debug ? debug.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "WebGL");
    const lose = gl.getExtension("WEBGL_lose_context");
    if (lose) {
        lose.loseContext();
    }
    const size = lengthBytesUTF8(name) + 1;
    const text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});
// clang-format on

} // namespace

TSdlGlProbe::TSdlGlProbe(bool ask) {
    if (!ask) {
        return;
    }
    if (char* name = AskWebGl()) {
        Answer = name;
        std::free(name);
    }
}

TSdlGlProbe::~TSdlGlProbe() = default;

const std::string& TSdlGlProbe::Renderer() {
    return Answer;
}
