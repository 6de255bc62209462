#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Brennock::JsonSS {

// What reading one file found. A file is read only when it is a regular file no larger than the
// caller's limit: a FIFO, a device, a folder or a file that is too large is never read, so a read
// can neither block nor exhaust memory.
struct FileContents {
    enum class State {
        Missing,     // nothing at the path (a link to nothing is Unreadable)
        Read,        // `bytes` holds the whole file
        Unreadable,  // something is there that cannot be read; `problem` says why
    };

    State state = State::Missing;
    std::string bytes;
    std::string problem;  // a few words: "it is a FIFO, not a regular file"

    bool Missing() const { return state == State::Missing; }
    bool Read() const { return state == State::Read; }
    bool Unreadable() const { return state == State::Unreadable; }
};

// Opens without blocking and checks the opened file, so that what is checked is what is read.
// Never throws for anything found at the path.
FileContents ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace Brennock::JsonSS
