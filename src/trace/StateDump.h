#pragma once
// The game state as the simulator's dump writes it: every field of TForm1.

#include "trace/Trace.h"

#include <string>

class TForm1;
class TKaSprite;
struct TKaSpriteItem;

// {"X","Y","Visible","Restorable","DrawnCount"}, or null.
std::string ItemJson(const TKaSpriteItem* item);
// {"X","Y","Width","Height"}, or null.
std::string SpriteJson(const TKaSprite* sprite);

// Every field of the game state, by its name.
TJson StateFields(const TForm1& form);
