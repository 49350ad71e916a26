#pragma once
// The SDL driver's sound: SDL2_mixer, each sound buffer on a mixer channel of its own, so
// that every sound plays, loops and stops independently of the others.

#include "platform/SoundDevice.h"

#include <memory>

// Opens the default audio output. When there is none it says so in one line on standard
// error and returns a device whose sounds are silent, so the game still runs.
std::unique_ptr<TSoundDevice> OpenSdlSoundDevice();
