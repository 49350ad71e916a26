#pragma once
// What the window is given, and left to do, on each system: one file a system,
// system/desktop/SdlDriver.cpp and system/web/SdlDriver.cpp.

#include <cstdint>

// SDL's window flags of this system: a high-DPI drawable on the desktop; none on a page,
// which scales the 640x480 canvas itself and would otherwise scale, and filter, it twice.
std::uint32_t SystemWindowFlags();

// Whether Alt+Enter is the game's: on a page the page takes it, to fill the screen with
// all of the page.
bool GameTogglesFullScreen();
