#pragma once
// The game and what runs it on the SDL driver: the driver, the journal the player asked
// for, and the application, made in that order and freed in the reverse.

#include "app/CommandLine.h"
#include "app/GameJournal.h"

#include <memory>

class TApplication;
class TSdlDriver;

class TGame {
public:
    TGame();
    // The journal is written out before the game is freed.
    ~TGame();
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // ExitPlayed once the main form is made, else the exit status, with the reason on
    // standard error.
    int Start(const TGameOptions& options);
    TApplication& App() { return *Application; }

private:
    std::unique_ptr<TSdlDriver> Driver;
    TGameJournal Journal;
    std::unique_ptr<TApplication> Application;
};
