/*
 * Asks GL for its renderer string, in the context that is current or in one made on a short-lived
 * window, and tells from such a string whether the drawing is done on the processor. A failure at
 * any step gives an empty string, which counts as no software rasterizer.
 */
#include "drivers/sdl/SdlGl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

std::string CurrentGlRenderer() {
    constexpr unsigned int GlRenderer = 0x1F01;
    using TGetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

std::string AskGlOnHiddenWindow() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        return "";
    }
    std::string name;
    // Creating the context also makes it current, which CurrentGlRenderer relies on; the name is
    // copied before the context that owns it is deleted.
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        name = CurrentGlRenderer();
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

bool IsSoftwareRasterizer(std::string_view glRenderer) {
    // Lowered to meet the list's lower-case words: "GDI Generic" is found as "gdi generic".
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "GDI Generic" is Windows' own GL 1.1, where no graphics driver brought one.
    static constexpr std::array<std::string_view, 6> Software{
        "llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader", "gdi generic"};
    return std::any_of(Software.begin(), Software.end(), [&name](std::string_view word) {
        return name.find(word) != std::string::npos;
    });
}
