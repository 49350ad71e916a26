#pragma once
// Little-endian byte output for our file formats.

#include <cstdint>
#include <string>
#include <vector>

class TByteWriter {
public:
    void U8(std::uint8_t value) { FBytes.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<std::uint8_t> FBytes;
};

// Raises std::runtime_error naming path when the file cannot be written completely.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
