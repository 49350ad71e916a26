#include "platform/AlignedBytes.h"

#include <cstring>
#include <new>

namespace {

constexpr std::align_val_t Aligned{TAlignedBytes::Alignment};

} // namespace

TAlignedBytes::TAlignedBytes(std::size_t size) : Size(size) {
    if (size == 0) {
        return;
    }
    // A whole number of alignments, all of them 0, so that a copy may run to the boundary.
    const std::size_t rounded = (size + Alignment - 1) / Alignment * Alignment;
    // C++'s aligned new rather than C's aligned_alloc, which Windows' C runtime lacks; it
    // raises std::bad_alloc itself.
    void* memory = ::operator new(rounded, Aligned);
    std::memset(memory, 0, rounded);
    Bytes.reset(static_cast<std::uint8_t*>(memory));
}

void TAlignedBytes::TFree::operator()(std::uint8_t* bytes) const {
    ::operator delete(bytes, Aligned);
}
