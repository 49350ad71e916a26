#pragma once
// The platform's errors. The game catches none of them; the application's default
// error handler shows their message and the message loop goes on.

#include <stdexcept>
#include <string>

// Root of every error the platform raises.
class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that is missing or cannot be opened.
class EFOpenError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// A file that is there but is not a picture we can read.
class EInvalidGraphic : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// The system had not the memory (or the threads) for what the game was doing: "not enough
// memory to " what, never a fault of a file or of the display.
class EOutOfMemory : public EPlatformError {
public:
    explicit EOutOfMemory(const std::string& what)
        : EPlatformError("not enough memory to " + what) {}
};

// Reading a file failed or ran past its end.
class EInOutError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};
