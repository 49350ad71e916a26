#pragma once
// What differs between the desktop's game and the page's: who turns the loop, and whether
// the window is the player's to size.

#include <memory>

class TGame;

// On a page the canvas is the window, and the page may show it full screen.
bool CanvasIsWindow();

// Plays the started game to its end and frees it; the program's exit status. On a page
// the browser turns the loop, and the game is freed when it ends.
int RunGame(std::unique_ptr<TGame> game);
