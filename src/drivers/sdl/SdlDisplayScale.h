#pragma once
// How the game's window meets a display the system scales (125%, 150%): one file a system.
// The game scales its picture by whole factors itself, so on Windows it asks for the
// screen's own pixels, as its manifest does; X11 and a page scale nothing behind its back.

// Before SDL's video starts.
void TellSdlDisplayScale();
