/*
 * Puts a file descriptor behind an ordinary output stream. Characters gather in a 64 KiB buffer
 * and leave through one write loop, which overflow, flushing and Close all reach. A failure comes
 * back as eof or -1, which the stream turns into badbit.
 */
#include "platform/WrittenFile.h"

#include "platform/OpenFile.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <streambuf>

// Written out when full, when flushed and on closing; a failed write shows as a failed sync.
class TWrittenFile::TBuffer : public std::streambuf {
public:
    TBuffer() { setp(Bytes.data(), Bytes.data() + Bytes.size()); }

    int Descriptor = -1;

    // False when the bytes could not all be written.
    bool WriteOut() {
        const char* at = pbase();
        while (at < pptr()) {
            // The system may take fewer bytes than offered: of 65536 pending it takes 40000, and
            // the next turn offers the other 25536.
            const auto wrote = ::write(Descriptor, at, static_cast<unsigned>(pptr() - at));
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                // Nothing written is no error of its own: say what it most likely is.
                if (wrote == 0) {
                    errno = ENOSPC;
                }
                // Pending bytes are dropped on failure too, so the buffer has room again.
                setp(Bytes.data(), Bytes.data() + Bytes.size());
                return false;
            }
            at += wrote;
        }
        setp(Bytes.data(), Bytes.data() + Bytes.size());
        return true;
    }

protected:
    int_type overflow(int_type c) override {
        if (Descriptor < 0 || !WriteOut()) {
            return traits_type::eof();
        }
        // An eof argument asks for the write alone, with no character to store.
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Descriptor >= 0 && WriteOut() ? 0 : -1; }

private:
    std::array<char, 64 * 1024> Bytes{};
};

TWrittenFile::TWrittenFile() : Buffer(std::make_unique<TBuffer>()), Out(Buffer.get()) {}

TWrittenFile::~TWrittenFile() {
    Close();
}

std::optional<std::string> TWrittenFile::Open(const std::string& name) {
    TOpenedForWriting opened = OpenForWriting(name);
    if (opened.Descriptor < 0) {
        Out.setstate(std::ios::badbit);
        return std::move(opened.Refused);
    }
    Buffer->Descriptor = opened.Descriptor;
    // Clears the badbit an earlier refused Open left behind.
    Out.clear();
    return std::nullopt;
}

void TWrittenFile::Close() {
    if (Buffer->Descriptor < 0) {
        return;
    }
    Out.flush();
    if (::close(Buffer->Descriptor) != 0) {
        Out.setstate(std::ios::badbit);
    }
    // Makes a second Close, such as the destructor's, return at once.
    Buffer->Descriptor = -1;
}
