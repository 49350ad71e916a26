#include "app/GameFolder.h"

void EnterGameFolder() {}
