#pragma once

#include <unistd.h>

#include <utility>

namespace Brennock::JsonSS {

// An open file descriptor, closed when it goes unless it was closed on purpose (whose result a
// writer must check: a close can report a write that failed).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }

    int Get() const { return _fd; }
    int Close() { return ::close(std::exchange(_fd, -1)); }

private:
    int _fd;
};

}  // namespace Brennock::JsonSS
