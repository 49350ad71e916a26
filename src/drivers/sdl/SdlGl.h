#pragma once
// What GL says of itself, in the words the choice of a present path needs.

#include <string>
#include <string_view>

// GL_RENDERER of the current GL context; "" when it cannot be asked.
std::string CurrentGlRenderer();
// GL_RENDERER of a context on a hidden window of SDL's, which must have started its video;
// "" when there is no GL.
std::string AskGlOnHiddenWindow();

// Whether GL's renderer string names a rasterizer that draws on the processor (llvmpipe,
// softpipe, swrast and the like), where drawing into the window's own pixels costs less
// than a GL texture.
bool IsSoftwareRasterizer(std::string_view glRenderer);
