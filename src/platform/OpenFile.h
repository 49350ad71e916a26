#pragma once
// Opening a file for reading, the way this system wants it asked: in binary, and never
// waiting on what is not a regular file.

#include <string>

// A descriptor for read(), fstat() and close(); -1 with errno set when it cannot be opened.
// path is UTF-8.
int OpenForReading(const std::string& path);
