#include "platform/drivers/sdl/SdlGlProbe.h"

struct TSdlGlProbe::TAsking {};

// A page has one canvas, which a window to ask GL on would take; the canvas's own pixels,
// the software path, serve a page well, so there is nothing to ask.
TSdlGlProbe::TSdlGlProbe([[maybe_unused]] bool ask) {}

TSdlGlProbe::~TSdlGlProbe() = default;

const std::string& TSdlGlProbe::Renderer() {
    return Answer;
}
