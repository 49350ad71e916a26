#include "platform/OpenFile.h"

#include <fcntl.h>

int OpenForReading(const std::string& path) {
    // Non-blocking, so that opening a FIFO returns at once; a regular file ignores it.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}
