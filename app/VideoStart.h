#pragma once

namespace Vitrok::App {

// SDL's video subsystem, started while it lasts (a Window started within it only adds to SDL's
// count). Started before the program runs anything on other threads: on a desktop without a
// session bus SDL's start forks to launch one, and a child forked while another thread holds a
// lock the child needs (the allocator's, in a sanitizer build) waits for it for ever. A start
// that fails is left to the window, which tells why.
class VideoStart {
public:
    VideoStart();
    ~VideoStart();
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;

private:
    bool _started;
};

}  // namespace Vitrok::App
