#pragma once
// The page's sound between the game's turns: mixed ahead once a turn, and the browser's audio
// context suspended while nothing sounds.

// At the end of each turn of the page's loop, and after each of the game's own waits.
void FeedPageSound();
