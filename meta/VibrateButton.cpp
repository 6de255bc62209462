#include "meta/VibrateButton.h"

#include "engine/Error.h"
#include "meta/Settings.h"

namespace Vitrok {

void VibrateButton::Describe(Engine::TypeBuilder<VibrateButton>& type) {
    type.Field("_sprites", &VibrateButton::_sprites);
    type.Field("_icon", &VibrateButton::_icon);
}

void VibrateButton::UpdateReferences(bool /*sceneObject*/) {
    _icon = GetComponentInChildren<Engine::Image>();
}

void VibrateButton::Start() {
    UpdateIcon();
}

void VibrateButton::OnEnable() {
    UpdateIcon();
}

void VibrateButton::UpdateIcon() {
    if (_sprites.size() < 2) {
        throw Engine::EngineError(
            "VibrateButton needs two sprites: the icon for off at 0 and for on at 1");
    }
    _icon->SetSprite(Settings::Instance()->Vibration ? _sprites[1] : _sprites[0]);
}

void VibrateButton::OnPress() {
    Settings& settings = *Settings::Instance();
    settings.Vibration = !settings.Vibration;
    UpdateIcon();
}

}  // namespace Vitrok
