#include "engine/audio/SilentAudio.h"

#include "engine/platform/Log.h"

namespace Engine {

void SilentAudio::PlaySound(const SoundRef& /*sound*/, float /*volume*/, float /*pitch*/) {
    TellOnce();
}

void SilentAudio::StartMusic(const SoundRef& /*sound*/, float /*volume*/) {
    TellOnce();
}

void SilentAudio::TellOnce() {
    // A machine without sound is not a fault; one line says so, not one per sound.
    if (_told || !_log || _reason.empty()) {
        return;
    }
    _told = true;
    _log->Info("sound is off: " + _reason);
}

}  // namespace Engine
