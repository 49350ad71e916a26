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

// Reading a file failed or ran past its end.
class EInOutError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};
