#pragma once
// The two ways the SDL driver puts the game's 8-bit picture on the window. Through a GL
// texture where there is a GPU: the picture is expanded into a streaming texture, scaled up
// by a whole factor into a second one, and from there filtered to fill the window. Through
// the window's own pixels where GL is only software: only the tiles that changed are
// expanded and scaled, by a whole factor between black borders, and only those are sent to
// the screen.

#include "platform/DirtyTiles.h"
#include "platform/Display.h"
#include "platform/PaletteExpand.h"

#include <memory>
#include <string>

struct SDL_Window;
class TSurface;

class TSdlPresenter {
public:
    virtual ~TSdlPresenter() = default;

    // Puts visible on the window.
    virtual void Present(const TSurface& visible) = 0;
    // The window's pixels may no longer be the picture (uncovered, resized): the next
    // present draws all of it.
    virtual void MarkForFullRedraw() = 0;
    // Black, and no picture.
    virtual void Clear() = 0;
    virtual void SetPalette(const TPaletteEntries& entries) = 0;
    // What it is called in messages: "gpu (...)" or "software".
    virtual std::string Name() const = 0;
};

// Makes a presenter for a picture of mode's size on window, or null when it cannot be made
// there; wholeFactors keeps every pixel the same size on the GPU path too. The driver
// chooses one of the two at start-up.
using TSdlPresenterMaker = std::unique_ptr<TSdlPresenter> (*)(SDL_Window* window,
                                                              const TDisplayMode& mode,
                                                              bool wholeFactors);
// The GPU path: null where no GL renderer can be made.
std::unique_ptr<TSdlPresenter> MakeTexturePresenter(SDL_Window* window, const TDisplayMode& mode,
                                                    bool wholeFactors);
// The software path: null where the window has no pixels of its own to draw in.
std::unique_ptr<TSdlPresenter> MakeSurfacePresenter(SDL_Window* window, const TDisplayMode& mode,
                                                    bool wholeFactors);
