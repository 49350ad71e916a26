#include "drivers/sdl/SdlMessageBox.h"

// The task dialog of Common Controls 6, which the manifest asks for.
std::string MessageBoxText(const std::string& message) {
    return message;
}
