#pragma once
// The game opens its pictures and sounds by names relative to the current folder. On Linux
// its launcher names the data folder in BRENOL_DATA_DIR, and a build folder, which is its
// own data folder, names none; on Windows it is started from anywhere (a shortcut, a
// double-click, a command prompt), and its data lies beside its exe. Either way the files
// named on the command line are opened first, relative to where the game was started, and
// the data folder is entered after.

#include <memory>

class TGameFolder {
public:
    TGameFolder();
    ~TGameFolder();
    TGameFolder(const TGameFolder&) = delete;
    TGameFolder& operator=(const TGameFolder&) = delete;

    // Before the files named on the command line are opened: false, with the reason naming
    // the folder on standard error, when the data folder cannot be entered.
    bool Find();
    // Once they are open; false, with the reason, when the folder could not be entered.
    bool Enter() const;

private:
    struct TPlace;
    const std::unique_ptr<TPlace> Place;
};
