/*
 * Opens a data file through POSIX calls, accepts only regular files and turns failures into errors
 * that name the file. The constructor takes the descriptor and the destructor closes it. ReadToEnd
 * is built on Read and relies on it to fill the span unless the file ends.
 */
#include "platform/GameFile.h"

#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/OpenFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

} // namespace

TGameFile::TGameFile(std::string_view gameName) : GameName(gameName) {
    Handle = OpenForReading(NativePath(gameName));
    if (Handle < 0) {
        throw EFOpenError(FileErrorMessage("Cannot open file", gameName, ErrorText(errno)));
    }
    struct stat info {};
    std::string refused;
    if (::fstat(Handle, &info) != 0) {
        // The text is taken now, because the close below may change errno.
        refused = ErrorText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        refused = "it is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        refused = "it is not a regular file";
    }
    // The destructor does not run when the constructor throws, so the descriptor is closed by
    // hand.
    if (!refused.empty()) {
        ::close(Handle);
        throw EFOpenError(FileErrorMessage("Cannot open file", gameName, refused));
    }
    OpenedSize = static_cast<std::uint64_t>(info.st_size);
}

TGameFile::~TGameFile() {
    ::close(Handle);
}

std::size_t TGameFile::Read(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ::ssize_t got = ::read(Handle, bytes.data() + done, bytes.size() - done);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            // A signal came before any byte was read: try again.
            if (errno == EINTR) {
                continue;
            }
            throw EInOutError(FileErrorMessage("Cannot read file", GameName, ErrorText(errno)));
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::vector<std::uint8_t> TGameFile::ReadToEnd(std::uint64_t maxBytes) {
    // The size seen at opening is only a first guess: the file may change while we read.
    std::vector<std::uint8_t> bytes;
    std::size_t have = 0;
    // The extra byte reveals the end: a file of 100 bytes is asked for 101, gives 100, and the
    // loop stops after one round.
    std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(OpenedSize, maxBytes)) + 1;
    while (true) {
        bytes.resize(have + chunk);
        const std::size_t got = Read(std::span(bytes).subspan(have, chunk));
        have += got;
        if (have > maxBytes) {
            throw EInOutError(
                FileErrorMessage("Cannot read file", GameName,
                                 "it is larger than " + std::to_string(maxBytes) + " bytes"));
        }
        if (got < chunk) {
            break;
        }
        // Asks for at most one byte past the limit, enough to notice a file that is too large; the
        // check above keeps the subtraction from wrapping.
        chunk = std::min<std::size_t>(64 * 1024, static_cast<std::size_t>(maxBytes - have) + 1);
    }
    bytes.resize(have);
    return bytes;
}
