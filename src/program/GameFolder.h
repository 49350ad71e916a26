#pragma once
// The game opens its pictures and sounds by names relative to the current folder. On Linux
// its launcher, or the player in a build folder, starts it there; on Windows it is started
// from anywhere (a shortcut, a double-click, a command prompt), and its data lies beside
// its exe.

// Called once the files named on the command line are open, which stay relative to where
// the game was started.
void EnterGameFolder();
