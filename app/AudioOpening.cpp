#include "app/AudioOpening.h"

#include <utility>

namespace Vitrok::App {

AudioOpening::AudioOpening(int sampleRate)
    : _thread([this, sampleRate] {
          Opened opened;
          bool audioStarted = false;
          opened.device = SdlAudioDevice::Open(sampleRate, opened.problem, audioStarted);
          const bool failed = !opened.device;
          _promise.set_value(std::move(opened));
          // Told first, let go of after: the program need not wait for SDL to stop its audio.
          if (failed && audioStarted) {
              SDL_QuitSubSystem(SDL_INIT_AUDIO);
          }
      }) {}

AudioOpening::~AudioOpening() {
    _thread.join();
}

std::unique_ptr<SdlAudioDevice> AudioOpening::Take(std::string& problem) {
    Opened opened = _opened.get();
    problem = std::move(opened.problem);
    return std::move(opened.device);
}

}  // namespace Vitrok::App
