#pragma once
// A file the player named for the game to write (a recording, a trace), as a stream: opened
// as platform/OpenFile.h opens it for writing, and failing, with errno saying why, when a
// write or the close fails.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

class TWrittenFile {
public:
    TWrittenFile();
    // As Close.
    ~TWrittenFile();
    TWrittenFile(const TWrittenFile&) = delete;
    TWrittenFile& operator=(const TWrittenFile&) = delete;

    // Nothing once the file is open, empty and this game's alone; else why not. name is
    // UTF-8.
    std::optional<std::string> Open(const std::string& name);
    std::ostream& Stream() { return Out; }
    // What is buffered written out, and the file closed; the stream fails if either fails.
    void Close();

private:
    class TBuffer;
    std::unique_ptr<TBuffer> Buffer;
    std::ostream Out;
};
