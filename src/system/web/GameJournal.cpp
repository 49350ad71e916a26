#include "program/GameJournal.h"

#include "platform/DriverTap.h"
#include "program/CommandLine.h"
#include "trace/GameTrace.h"
#include "trace/Journal.h"

#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>

// Every game on the page is recorded in memory, a line a step, so that the end page can
// offer it as a file; the page takes it once the game has ended. A page opened with #trace
// keeps the trace that --trace writes on the desktop in memory too, for whoever debugs it.
struct TGameJournal::TFiles {
    std::ostringstream Recording;
    std::ostringstream Tracing;
    std::unique_ptr<TJournal> Journal;
    std::unique_ptr<TGameTrace> Trace;
    std::unique_ptr<TDriverTap> Tap;
    bool Finished = false;
};

TGameJournal::TGameJournal() : Files(std::make_unique<TFiles>()) {}

TGameJournal::~TGameJournal() {
    // The tap goes before the listeners it tells.
    Files->Tap.reset();
}

bool TGameJournal::Open(const TGameOptions& options) {
    Files->Journal = std::make_unique<TJournal>(Files->Recording, VersionText());
    if (!options.TraceFile.empty()) {
        Files->Trace = std::make_unique<TGameTrace>(Files->Tracing);
    }
    return true;
}

TDriver& TGameJournal::InFront(TDriver& driver) {
    Files->Tap = std::make_unique<TDriverTap>(driver);
    Files->Tap->Listen(*Files->Journal);
    if (Files->Trace) {
        Files->Tap->Listen(*Files->Trace);
    }
    return *Files->Tap;
}

void TGameJournal::Watch(const TApplication& app, const TForm1& form) {
    if (Files->Trace) {
        Files->Trace->Watch(app, &form);
    }
}

bool TGameJournal::Finish(bool) {
    if (Files->Finished || !Files->Journal) {
        return true;
    }
    Files->Finished = true;
    Files->Journal->Finish();
    const std::string recording = Files->Recording.str();
    // Before the page hears that the game has ended, which offers it.
    EM_ASM({ Module.brenolRecording = UTF8ToString($0, $1); }, recording.data(), recording.size());
    if (Files->Trace) {
        Files->Trace->Writer().Flush();
        const std::string trace = Files->Tracing.str();
        EM_ASM({ Module.brenolTrace = UTF8ToString($0, $1); }, trace.data(), trace.size());
    }
    return true;
}
