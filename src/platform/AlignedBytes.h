#pragma once
// Bytes whose first lies on a 64-byte boundary: large copies into and out of them take the
// fast path of memcpy whatever the allocator would have handed out.

#include <cstddef>
#include <cstdint>
#include <memory>

class TAlignedBytes {
public:
    static constexpr std::size_t Alignment = 64;

    TAlignedBytes() = default;
    // size bytes, all 0.
    explicit TAlignedBytes(std::size_t size);

    std::uint8_t* data() { return Bytes.get(); }
    const std::uint8_t* data() const { return Bytes.get(); }
    std::size_t size() const { return Size; }

private:
    struct TFree {
        void operator()(std::uint8_t* bytes) const;
    };
    std::unique_ptr<std::uint8_t[], TFree> Bytes;
    std::size_t Size = 0;
};
