#include "program/GameJournal.h"

#include "platform/DriverTap.h"
#include "program/CommandLine.h"
#include "trace/Journal.h"

#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>

// Every game on the page is recorded in memory, a line a step, so that the end page can
// offer it as a file; the page takes it once the game has ended.
struct TGameJournal::TFiles {
    std::ostringstream Text;
    std::unique_ptr<TJournal> Journal;
    std::unique_ptr<TDriverTap> Tap;
    bool Finished = false;
};

TGameJournal::TGameJournal() : Files(std::make_unique<TFiles>()) {}

TGameJournal::~TGameJournal() {
    // The tap goes before the journal it tells.
    Files->Tap.reset();
}

bool TGameJournal::Open(const TGameOptions&) {
    Files->Journal = std::make_unique<TJournal>(Files->Text, VersionText());
    return true;
}

TDriver& TGameJournal::InFront(TDriver& driver) {
    Files->Tap = std::make_unique<TDriverTap>(driver);
    Files->Tap->Listen(*Files->Journal);
    return *Files->Tap;
}

void TGameJournal::Watch(const TApplication&, const TForm1&) {}

bool TGameJournal::Finish(bool) {
    if (Files->Finished || !Files->Journal) {
        return true;
    }
    Files->Finished = true;
    Files->Journal->Finish();
    const std::string text = Files->Text.str();
    // Before the page hears that the game has ended, which offers it.
    EM_ASM({ Module.brenolRecording = UTF8ToString($0, $1); }, text.data(), text.size());
    return true;
}
