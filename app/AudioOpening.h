#pragma once

#include <future>
#include <memory>
#include <string>

#include "app/SdlAudioDevice.h"

namespace Vitrok::App {

// The machine's audio device opened on a thread of its own, so that a window's first frame is
// prepared meanwhile: connecting to a sound server takes tens of milliseconds, and where there
// is no device SDL's giving up waits for its device watcher to wake (up to a tenth of a second),
// which happens on that thread after the failure is told. Start it once the window exists and
// keep other SDL subsystems from starting while it runs; it is done, thread and all, when it
// goes. The thread is one of SDL's, which lets go of what SDL keeps for a thread as it ends.
class AudioOpening {
public:
    explicit AudioOpening(int sampleRate);
    ~AudioOpening();
    AudioOpening(const AudioOpening&) = delete;
    AudioOpening& operator=(const AudioOpening&) = delete;

    // Waits for the device; empty, with `problem` set to one line, when none could be had.
    // Once only.
    std::unique_ptr<SdlAudioDevice> Take(std::string& problem);

private:
    struct Opened {
        std::unique_ptr<SdlAudioDevice> device;
        std::string problem;
    };

    static int Open(void* opening);

    int _sampleRate;
    std::promise<Opened> _promise;
    std::future<Opened> _opened = _promise.get_future();
    SDL_Thread* _thread = nullptr;
};

}  // namespace Vitrok::App
