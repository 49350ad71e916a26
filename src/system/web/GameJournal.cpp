#include "program/GameJournal.h"

struct TGameJournal::TFiles {};

TGameJournal::TGameJournal() = default;

TGameJournal::~TGameJournal() = default;

bool TGameJournal::Open(const TGameOptions&) {
    return true;
}

TDriver& TGameJournal::InFront(TDriver& driver) {
    return driver;
}

void TGameJournal::Watch(const TApplication&, const TForm1&) {}

bool TGameJournal::Finish(bool) {
    return true;
}
