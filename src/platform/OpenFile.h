#pragma once
// Opening a file the way this system wants it asked: in binary, and never waiting on what is
// not a regular file.

#include <string>

// A descriptor for read(), fstat() and close(); -1 with errno set when it cannot be opened.
// path is UTF-8.
int OpenForReading(const std::string& path);

struct TOpenedForWriting {
    // For write() and close(); -1 when refused.
    int Descriptor = -1;
    // Why, for a message: the system's reason, or that no one reads a FIFO, or that another
    // program writes the file.
    std::string Refused;
};

// A file the game is to write from its start: created, or else emptied, once this process
// alone may write it (a second game naming it is refused rather than writing over the first's
// file); a FIFO or a device is opened without waiting and not emptied. path is UTF-8.
TOpenedForWriting OpenForWriting(const std::string& path);
