#pragma once
// The text of SDL's error box on the desktop, one file a system. X11's box shows the lines
// it is given, as wide as the longest, so there they are broken to fit a 640-pixel screen;
// Windows' box breaks its own lines, and is given the message as it is.

#include <string>

std::string MessageBoxText(const std::string& message);
