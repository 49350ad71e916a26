/*
 * Puts an application in place as the global Application and restores the previous one at the end;
 * the current folder is swapped likewise, so nested instances must end in reverse order.
 */
#include "drivers/headless/HeadlessRig.h"

THeadlessRig::THeadlessRig()
    : Made(std::make_unique<TApplication>(Tap)), Previous(Application), App(*Made) {
    Application = &App;
}

THeadlessRig::~THeadlessRig() {
    // The forms may still reach the application while they are freed.
    Made.reset();
    Application = Previous;
}

bool THeadlessRig::Step(std::uint32_t ms) {
    if (App.Terminated()) {
        return false;
    }
    Driver.Advance(ms);
    return App.Step();
}

TCurrentFolder::TCurrentFolder(const std::filesystem::path& folder)
    : Before(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

TCurrentFolder::~TCurrentFolder() {
    // The error code overload keeps a folder that has vanished from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::current_path(Before, ignored);
}
