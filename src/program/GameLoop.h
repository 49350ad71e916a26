#pragma once
// What differs between the desktop's game and the page's: who turns the loop, whether the
// window is the player's to size, and what an error box says of the way out.

#include <memory>
#include <string_view>

class TGame;

// On a page the canvas is the window, and the page may show it full screen.
bool CanvasIsWindow();

// What follows the message of an error the game stops at, which leaves it only its way out:
// on the desktop, how the window closes; a page shows the keys beside the picture itself.
std::string_view WayOutAfterError();

// Plays the started game to its end and frees it; the program's exit status. On a page
// the browser turns the loop, and the game is freed when it ends.
int RunGame(std::unique_ptr<TGame> game);
