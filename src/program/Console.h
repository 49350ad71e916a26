#pragma once
// The program's arguments and console, as this system hands them over. Windows starts a
// window program with no console of its own, even from a command prompt, and hands it
// its arguments in UTF-16.

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8; from here on --help, --version and
// errors reach the console the game was started from, if there is one.
std::vector<std::string> OpenConsole(int argc, char** argv);

// A reason the game cannot start, one line, on standard error; on Windows, where a player
// who started the game from its icon has no console to read it, in a message box too.
void ReportStartError(const std::string& line);
