/*
 * Leaves SDL's scale settings untouched: here the call does nothing.
 */
#include "drivers/sdl/SdlDisplayScale.h"

void TellSdlDisplayScale() {}
