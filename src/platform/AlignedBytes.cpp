#include "platform/AlignedBytes.h"

#include <cstdlib>
#include <cstring>
#include <new>

TAlignedBytes::TAlignedBytes(std::size_t size) : Size(size) {
    if (size == 0) {
        return;
    }
    // aligned_alloc wants a whole number of alignments.
    const std::size_t rounded = (size + Alignment - 1) / Alignment * Alignment;
    void* memory = std::aligned_alloc(Alignment, rounded);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    std::memset(memory, 0, rounded);
    Bytes.reset(static_cast<std::uint8_t*>(memory));
}

void TAlignedBytes::TFree::operator()(std::uint8_t* bytes) const {
    std::free(bytes);
}
