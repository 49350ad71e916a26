/*
 * Collects bytes in a growing vector, low byte first, and writes a finished vector to disk in one
 * go.
 */
#include "ByteWriter.h"

#include <fstream>
#include <stdexcept>

void TByteWriter::U16(std::uint16_t value) {
    FBytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    FBytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// 0x12345678 comes out as 78 56 34 12.
void TByteWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value & 0xFFFF));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("cannot create " + path);
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late failure such as a full disk shows in the check below.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}
