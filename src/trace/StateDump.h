#pragma once
// The game state as trace fields: the frame record's summary and the dump's every field
// of TForm1.

#include "trace/Trace.h"

#include <string>

class TForm1;
class TKaSprite;
struct TKaSpriteItem;

// {"X","Y","Visible","Restorable","DrawnCount"}, or null.
std::string ItemJson(const TKaSpriteItem* item);
// {"X","Y","Width","Height"}, or null.
std::string SpriteJson(const TKaSprite* sprite);

// What a frame record carries besides its type and clock.
TJson FrameFields(const TForm1& form);
// Every field of the game state, by its name.
TJson StateFields(const TForm1& form);
