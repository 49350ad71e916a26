/*
 * Builds the whole sound in memory, a 16-byte format block, a 16-bit zero, a 32-bit length and
 * then the samples, before WriteSound hands it to the file writer in one piece.
 */
#include "SndWriter.h"

#include "ByteWriter.h"

std::vector<std::uint8_t> EncodeSound(const std::vector<std::int16_t>& samples) {
    constexpr std::uint16_t Channels = 1;
    constexpr std::uint16_t Bits = 16;
    constexpr std::uint16_t BlockAlign = Channels * Bits / 8;
    TByteWriter out;
    out.U16(1); // PCM
    out.U16(Channels);
    out.U32(SoundRate);
    out.U32(SoundRate * BlockAlign);
    out.U16(BlockAlign);
    out.U16(Bits);
    out.U16(0);
    // The length counts bytes, not samples: 100 samples give 200.
    out.I32(static_cast<std::int32_t>(samples.size() * BlockAlign));
    for (const std::int16_t sample : samples) {
        out.I16(sample);
    }
    return out.Bytes();
}

void WriteSound(const std::string& path, const std::vector<std::int16_t>& samples) {
    WriteFileBytes(path, EncodeSound(samples));
}
