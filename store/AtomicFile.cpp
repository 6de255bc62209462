/*
 * Writes whole files by way of a temporary one, so that a reader of the final name never meets
 * half the contents. Temporary writes and syncs the data; the two writers then give it the final
 * name, by rename when replacing and by link when creating, and sync the folder. Until Placed is
 * called, Temporary's destructor removes the temporary name, which covers the error paths and the
 * second name that link leaves.
 */
#include "store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "store/FileDescriptor.h"

namespace Brennock::JsonSS {

namespace {

// mkstemp's six characters follow it.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryTail = 6;

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " '" + path.string() + "'");
}

void WriteAll(int fd, std::string_view contents, const std::filesystem::path& path) {
    while (!contents.empty()) {
        // write may take only part: with 4 of 10 bytes written, the next round sends the other 6.
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot write", path, errno);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A temporary file beside `path`, written, synced and closed; removed again when a step fails.
class Temporary {
public:
    Temporary(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
        // The temporary shares the target's folder because neither rename nor link can cross file
        // systems.
        std::string pattern = path.string();
        pattern += kTemporaryMark;
        pattern.append(kTemporaryTail, 'X');
        FileDescriptor fd(::mkstemp(pattern.data()));
        if (fd.Get() < 0) {
            Fail("Cannot create a temporary file for", path, errno);
        }
        _path = pattern;
        try {
            // mkstemp creates the file with mode 0600; fchmod sets the requested mode exactly,
            // untouched by the umask.
            if (::fchmod(fd.Get(), mode) != 0) {
                Fail("Cannot set the mode of", _path, errno);
            }
            WriteAll(fd.Get(), contents, _path);
            // Has to come before the rename, or a power loss could leave the final name on
            // contents that never reached the disk.
            if (::fsync(fd.Get()) != 0) {
                Fail("Cannot sync", _path, errno);
            }
            // Closed by hand because some file systems report a failed write only here.
            if (fd.Close() != 0) {
                Fail("Cannot close", _path, errno);
            }
        } catch (...) {
            ::unlink(_path.c_str());
            // A constructor that throws gets no destructor call, so the file is removed here.
            throw;
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (!_placed) {
            ::unlink(_path.c_str());
        }
    }

    const std::filesystem::path& Path() const { return _path; }
    // The file now has another name, or is gone on purpose.
    void Placed() { _placed = true; }

private:
    std::filesystem::path _path;
    bool _placed = false;
};

bool LinksUnsupported(int error) {
    // These mean that this file system or file cannot take another link, not that the target is at
    // fault; the caller then falls back to rename.
    return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP ||
           error == EMLINK;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    // A bare "save.json" has an empty parent path, which open would refuse.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        Fail("Cannot open the folder", folder, errno);
    }
    // EINVAL and ENOTSUP are how a file system says it cannot sync a folder.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        Fail("Cannot sync the folder", folder, errno);
    }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         mode_t mode) {
    Temporary temporary(path, contents, mode);
    if (::rename(temporary.Path().c_str(), path.c_str()) != 0) {
        Fail("Cannot replace", path, errno);
    }
    // The temporary name is free again for another writer, so the destructor must not unlink it.
    temporary.Placed();
    SyncFolder(FolderOf(path));
}

bool CreateFileAtomically(const std::filesystem::path& path, std::string_view contents,
                          mode_t mode) {
    Temporary temporary(path, contents, mode);
    // link() refuses to replace anything, which rename() would.
    if (::link(temporary.Path().c_str(), path.c_str()) == 0) {
        // Placed is not called: the data now has two names, and the destructor takes away the
        // temporary one.
        SyncFolder(FolderOf(path));
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (!LinksUnsupported(errno)) {
        Fail("Cannot create", path, errno);
    }
    // A file system without links (an in-browser one, say): look, then rename. Only a writer
    // that ignores the folder lock can come in between.
    struct stat info {};
    // lstat does not follow links, so a symbolic link to nothing still counts as something there,
    // as it does for link().
    if (::lstat(path.c_str(), &info) == 0) {
        return false;
    }
    if (::rename(temporary.Path().c_str(), path.c_str()) != 0) {
        Fail("Cannot create", path, errno);
    }
    temporary.Placed();
    SyncFolder(FolderOf(path));
    return true;
}

bool IsTemporaryFileName(std::string_view name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    // "save.json.tmp-a1B2c3" has its mark at 9 and 9 + 5 + 6 = 20 characters, so it matches; a
    // bare ".tmp-a1B2c3" does not, having no file name before the mark.
    return mark != std::string_view::npos && mark > 0 &&
           name.size() == mark + kTemporaryMark.size() + kTemporaryTail;
}

void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that cannot be opened gives an end iterator, and the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (IsTemporaryFileName(entry.path().filename().string()) && entry.is_regular_file(error)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace Brennock::JsonSS
