#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace Testing {

// While it lives, no file of this process can grow past `bytes`: a write beyond fails with
// EFBIG, as on a full disk, whoever the process runs as (root ignores permissions, not this).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_before);
        _signal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_before);
        signal(SIGXFSZ, _signal);
    }

private:
    rlimit _before{};
    sighandler_t _signal;
};

}  // namespace Testing
