#pragma once
// Makes a headless run audible: the Play/Stop log mixed from the loaded sounds, as the real
// device would have played it, and written as a WAV file.

#include "drivers/headless/HeadlessDriver.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t DefaultMixRate = 22050;

// Renders mono 16-bit samples at rate for the clocks from startClock up to endClock (so
// (endClock - startClock) * rate / 1000 samples; none when endClock is before startClock)
// into out. An event acts at the first sample at or after its clock; one clocked before
// startClock acts at the start, one after endClock is not heard, and one clocked before the
// event logged ahead of it acts where that one did, so a clock set back keeps the log's
// order. Each buffer is one channel: Play or Loop on a silent buffer starts it from its
// beginning, once or looping; on a playing one it changes nothing (so a once-sound stays
// once, as on the SDL device); Stop silences it at its sample. The sum saturates at the
// int16 limits. An event's Buffer picks its sound in sounds; AnySoundBuffer picks the first
// sound of its file name. Raises EPlatformError for a sound it cannot play or find, and for
// a span too long to keep in memory.
void MixSoundLog(const std::vector<TLoadedSound>& sounds, const std::vector<TSoundEvent>& log,
                 std::uint32_t startClock, std::uint32_t endClock, std::vector<std::int16_t>& out,
                 std::uint32_t rate = DefaultMixRate);

// Writes samples as a RIFF/WAVE file, PCM 16-bit mono; EPlatformError naming the file when
// that fails.
void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                  std::uint32_t rate);
