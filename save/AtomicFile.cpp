/*
 * Reads whole files and replaces them through a temporary file, using POSIX calls directly.
 * WriteFileAtomically has WriteTemporary fill, sync and close the temporary, and renames it only
 * once that has succeeded. Failures become std::system_error through Fail, and Descriptor closes
 * what is still open while such an error unwinds.
 */
#include "save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace Brennock::JsonSS {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " '" + path.string() + "'");
}

// Closes the descriptor it holds when it goes, unless it was closed on purpose.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    int Get() const { return _fd; }
    // The member becomes -1 before the close, so the destructor cannot close the same number
    // twice, even when this close fails.
    int Close() { return ::close(std::exchange(_fd, -1)); }

private:
    int _fd;
};

void WriteAll(int fd, std::string_view contents, const std::filesystem::path& path) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot write", path, errno);
        }
        // A write may take only part of the text: if 4096 of 10000 bytes go out, the loop
        // continues with the remaining 5904.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

void WriteTemporary(const std::filesystem::path& temporary, std::string_view contents,
                    mode_t mode) {
    Descriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.Get() < 0) {
        Fail("Cannot create", temporary, errno);
    }
    // A temporary file left by a crash keeps its old mode through O_TRUNC.
    if (::fchmod(fd.Get(), mode) != 0) {
        Fail("Cannot set the mode of", temporary, errno);
    }
    WriteAll(fd.Get(), contents, temporary);
    // The sync must precede the rename, or a power loss could leave the new name on a file whose
    // data never reached the disk.
    if (::fsync(fd.Get()) != 0) {
        Fail("Cannot sync", temporary, errno);
    }
    if (fd.Close() != 0) {
        Fail("Cannot close", temporary, errno);
    }
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail("Cannot open", path, errno);
    }
    std::string contents;
    char buffer[8192];
    while (true) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot read", path, errno);
        }
        if (got == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         mode_t mode) {
    std::filesystem::path temporary = path;
    // Appending keeps the whole name: "slot.data" becomes "slot.data.tmp", in the same folder,
    // since a rename cannot cross file systems.
    temporary += ".tmp";
    try {
        WriteTemporary(temporary, contents, mode);
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            Fail("Cannot replace", path, errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        // Rethrows the original error; the result of the unlink is ignored, as there may be no
        // temporary to remove.
        throw;
    }
}

}  // namespace Brennock::JsonSS
