#include "drivers/sdl/SdlGlProbe.h"

#include "drivers/sdl/SdlGl.h"

// Windows has no fork, and its GL comes with the graphics driver rather than a software
// rasterizer to keep out of the game: it is asked in the game's own process, on SDL's video,
// the first time the answer is wanted.

struct TSdlGlProbe::TAsking {};

TSdlGlProbe::TSdlGlProbe(bool ask) {
    if (ask) {
        Asking = std::make_unique<TAsking>();
    }
}

TSdlGlProbe::~TSdlGlProbe() = default;

const std::string& TSdlGlProbe::Renderer() {
    if (Asking) {
        Answer = AskGlOnHiddenWindow();
        Asking.reset();
    }
    return Answer;
}
