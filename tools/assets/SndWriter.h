#pragma once
// Writes the game's .snd files: a PCM format block, the data length, then 16-bit samples.

#include <cstdint>
#include <string>
#include <vector>

constexpr int SoundRate = 22050;

std::vector<std::uint8_t> EncodeSound(const std::vector<std::int16_t>& samples);

// Raises std::runtime_error naming path when the file cannot be written.
void WriteSound(const std::string& path, const std::vector<std::int16_t>& samples);
