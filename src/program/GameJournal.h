#pragma once
// The journal the player asked for on the command line (--record, --trace), heard in front
// of the driver. The page records every game, for the end page to offer, and keeps the
// trace in memory when the page asks for it.

#include "program/CommandLine.h"

#include <memory>

class TApplication;
class TDriver;
class TForm1;

class TGameJournal {
public:
    TGameJournal();
    ~TGameJournal();
    TGameJournal(const TGameJournal&) = delete;
    TGameJournal& operator=(const TGameJournal&) = delete;

    // Before the window opens: false, with the reason on standard error, when a file the
    // options name cannot be written.
    bool Open(const TGameOptions& options);
    // The driver the game is to talk to: the given one, or the journal in front of it.
    TDriver& InFront(TDriver& driver);
    // The game the trace describes, once its main form is made.
    void Watch(const TApplication& app, const TForm1& form);
    // The loop has ended, or the game is stopped from outside (from any thread): what was
    // heard is written out, and nothing after it. False when a file could not be written
    // whole; that is said on standard error, and in the error box as well when inBox.
    // While the game runs, a failed write is told at once, the game going on.
    bool Finish(bool inBox);

private:
    struct TFiles;
    std::unique_ptr<TFiles> Files;
};
