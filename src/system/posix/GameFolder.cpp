#include "program/GameFolder.h"

void EnterGameFolder() {}
