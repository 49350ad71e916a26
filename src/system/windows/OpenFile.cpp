#include "platform/OpenFile.h"

#include "platform/FileNames.h"

#include <fcntl.h>
#include <io.h>

int OpenForReading(const std::string& path) {
    // Windows reads a file as text unless told otherwise, and a byte 0x1A in a picture
    // would end it there. The name is converted from UTF-8, not the ANSI code page.
    return ::_wopen(Utf8Path(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
