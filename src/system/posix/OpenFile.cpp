#include "platform/OpenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int OpenForReading(const std::string& path) {
    // Non-blocking, so that opening a FIFO returns at once; a regular file ignores it.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

namespace {

TOpenedForWriting Refuse(int descriptor, std::string reason) {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return {-1, std::move(reason)};
}

} // namespace

TOpenedForWriting OpenForWriting(const std::string& path) {
    // Non-blocking, so that a FIFO no one reads is refused at once (ENXIO) rather than
    // waited on before the window; not truncated yet, as another game may be writing it.
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (descriptor < 0) {
        return Refuse(-1,
                      errno == ENXIO ? "it is a FIFO that no program reads" : std::strerror(errno));
    }
    // A reader was there: from now on a write waits for it, as a pipe's does.
    const int flags = ::fcntl(descriptor, F_GETFL);
    struct stat info {};
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        ::fstat(descriptor, &info) != 0) {
        return Refuse(descriptor, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return {descriptor, {}};
    }
    // Held while this process has it open: the lock goes with the descriptor's close, and
    // with the process, however it ends.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(descriptor, F_SETLK, &lock) != 0) {
        return Refuse(descriptor, errno == EACCES || errno == EAGAIN
                                      ? "another program is writing it"
                                      : std::strerror(errno));
    }
    if (::ftruncate(descriptor, 0) != 0) {
        return Refuse(descriptor, std::strerror(errno));
    }
    return {descriptor, {}};
}
