/*
 * Passes error text through WrapText before SDL's message box shows it.
 */
#include "drivers/sdl/SdlMessageBox.h"

#include "platform/MessageText.h"

std::string MessageBoxText(const std::string& message) {
    return WrapText(message);
}
