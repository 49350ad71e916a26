#include "platform/OpenFile.h"

#include "platform/FileNames.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <system_error>

int OpenForReading(const std::string& path) {
    // Windows reads a file as text unless told otherwise, and a byte 0x1A in a picture
    // would end it there. The name is converted from UTF-8, not the ANSI code page.
    return ::_wopen(Utf8Path(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

TOpenedForWriting OpenForWriting(const std::string& path) {
    // Shared for reading only: another program may watch the file grow, but a second game
    // that would write it is refused while this one has it open. Not truncated on opening,
    // so that a refused game leaves the other's file whole.
    const HANDLE file = ::CreateFileW(Utf8Path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return {-1, error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                        ? "another program is writing it"
                        : std::system_category().message(static_cast<int>(error))};
    }
    // A device (NUL, a pipe) has no length to cut.
    if (::GetFileType(file) == FILE_TYPE_DISK && !::SetEndOfFile(file)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        return {-1, std::system_category().message(static_cast<int>(error))};
    }
    const int descriptor =
        ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(file);
        return {-1, "no descriptor is left for it"};
    }
    return {descriptor, {}};
}
