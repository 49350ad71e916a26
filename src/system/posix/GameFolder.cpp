#include "program/GameFolder.h"

#include "platform/FileNames.h"
#include "program/Console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

struct TGameFolder::TPlace {
    // Empty: the current folder, as in a build folder.
    std::string Name;
};

namespace {

// The folder as a person can read it: it comes from the environment, and may be anything.
bool Refuse(const std::string& folder) {
    const int error = errno;
    ReportStartError("cannot enter the data folder " + PrintablePath(folder) +
                     " (BRENOL_DATA_DIR): " + std::strerror(error));
    return false;
}

} // namespace

TGameFolder::TGameFolder() : Place(std::make_unique<TPlace>()) {}

TGameFolder::~TGameFolder() = default;

bool TGameFolder::Find() {
    const char* const named = std::getenv("BRENOL_DATA_DIR");
    if (named == nullptr || *named == '\0') {
        return true;
    }
    Place->Name = named;
    // Checked now, so that a start that cannot go on writes no file first.
    struct stat status {};
    if (::stat(named, &status) != 0) {
        return Refuse(Place->Name);
    }
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return Refuse(Place->Name);
    }
    if (::access(named, X_OK) != 0) {
        return Refuse(Place->Name);
    }
    return true;
}

bool TGameFolder::Enter() const {
    if (Place->Name.empty() || ::chdir(Place->Name.c_str()) == 0) {
        return true;
    }
    return Refuse(Place->Name);
}
