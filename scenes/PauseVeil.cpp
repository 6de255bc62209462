/*
 * Pausing saves the world's time scale, sets it to zero and shows the veil; continuing undoes this
 * in reverse. The paused flag tells a stop made here from one made elsewhere, so the latter is
 * never lifted by Continue or Back.
 */
#include "scenes/PauseVeil.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Scenes {

void PauseVeil::Describe(Engine::TypeBuilder<PauseVeil>& type) {
    type.Field("veil", &PauseVeil::veil).Public();
}

void PauseVeil::Pause() {
    Engine::Time& time = GetWorld().GetTime();
    if (_paused || time.TimeScale() <= 0.0f) {
        return;
    }
    // Read before the next line zeroes it, or Continue would give back a standstill.
    _timeScale = time.TimeScale();
    time.SetTimeScale(0.0f);
    _paused = true;
    veil->SetActive(true);
}

void PauseVeil::Continue() {
    if (!_paused) {
        return;
    }
    _paused = false;
    veil->SetActive(false);
    GetWorld().GetTime().SetTimeScale(_timeScale);
}

bool PauseVeil::Back() {
    if (_paused) {
        Continue();
        return true;
    }
    if (GetWorld().GetTime().TimeScale() > 0.0f) {
        Pause();
        return true;
    }
    return false;
}

void PauseVeil::OnApplicationFocus(bool focused) {
    if (!focused) {
        Pause();
    }
}

}  // namespace Scenes
