/*
 * Start walks the scene's buttons once and gives each a click, so a button created later needs
 * ListenTo or another ListenToButtons call.
 */
#include "sound/ButtonSounds.h"

#include <algorithm>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void ButtonSounds::Describe(Engine::TypeBuilder<ButtonSounds>& type) {
    type.Field("_bank", &ButtonSounds::_bank);
    type.Field("_volume", &ButtonSounds::_volume);
}

void ButtonSounds::Start() {
    ListenToButtons();
}

void ButtonSounds::ListenToButtons() {
    for (const Engine::Ref<Engine::Button>& button :
         GetWorld().FindObjectsOfType<Engine::Button>(true)) {
        ListenTo(*button);
    }
}

void ButtonSounds::ListenTo(Engine::Button& button) {
    // Looks for a binding whose target is this component, so that a second pass over the scene
    // does not make a button click twice.
    const auto& bound = button.Bindings();
    const bool already = std::any_of(bound.begin(), bound.end(), [this](const auto& binding) {
        return binding.Target().Get() == this;
    });
    if (!already) {
        button.Bind<&ButtonSounds::Press>(*this);
    }
}

void ButtonSounds::Press() {
    _bank->Play(_bank->Sounds().button, _volume);
}

}  // namespace Vitrok
