/*
 * Runs the slow opening of the sound device on an SDL thread that starts in the constructor, and
 * passes the device or the problem through a promise to Take, which blocks until one is there; the
 * destructor joins the thread.
 */
#include "app/AudioOpening.h"

#include <stdexcept>
#include <utility>

namespace Vitrok::App {

AudioOpening::AudioOpening(int sampleRate) : _sampleRate(sampleRate) {
    _thread = SDL_CreateThread(&AudioOpening::Open, "audio opening", this);
    if (!_thread) {
        throw std::runtime_error(std::string("cannot start a thread: ") + SDL_GetError());
    }
}

AudioOpening::~AudioOpening() {
    SDL_WaitThread(_thread, nullptr);
}

int AudioOpening::Open(void* opening) {
    auto& self = *static_cast<AudioOpening*>(opening);
    Opened opened;
    bool audioStarted = false;
    opened.device = SdlAudioDevice::Open(self._sampleRate, opened.problem, audioStarted);
    // Read before the next line moves the device out of `opened`, after which it would look empty
    // even on success.
    const bool failed = !opened.device;
    self._promise.set_value(std::move(opened));
    // Told first, let go of after: the program need not wait for SDL to stop its audio.
    if (failed && audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return 0;
}

std::unique_ptr<SdlAudioDevice> AudioOpening::Take(std::string& problem) {
    Opened opened = _opened.get();
    problem = std::move(opened.problem);
    return std::move(opened.device);
}

}  // namespace Vitrok::App
