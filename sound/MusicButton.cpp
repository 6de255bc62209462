#include "sound/MusicButton.h"

#include "engine/Error.h"
#include "engine/scene/World.h"
#include "meta/Settings.h"
#include "save/SaveSystem.h"

namespace Vitrok {

void MusicButton::Describe(Engine::TypeBuilder<MusicButton>& type) {
    type.Field("_sprites", &MusicButton::_sprites);
    type.Field("_icon", &MusicButton::_icon);
}

void MusicButton::UpdateReferences(bool /*sceneObject*/) {
    _icon = GetComponentInChildren<Engine::Image>();
}

void MusicButton::Start() {
    UpdateIcon();
}

void MusicButton::OnEnable() {
    SaveSystem::OnEndLoad.Subscribe(*this, &MusicButton::OnEndLoad);
    UpdateIcon();
}

void MusicButton::OnDisable() {
    SaveSystem::OnEndLoad.Unsubscribe(*this, &MusicButton::OnEndLoad);
}

void MusicButton::OnEndLoad() {
    GetWorld().Guard(this, "SaveSystem.OnEndLoad", [this] { UpdateIcon(); });
}

void MusicButton::UpdateIcon() {
    if (_sprites.size() < 2) {
        throw Engine::EngineError(
            "MusicButton needs two sprites: the icon for off at 0 and for on at 1");
    }
    _icon->SetSprite(Settings::Instance()->Music ? _sprites[1] : _sprites[0]);
}

void MusicButton::OnPress() {
    Settings& settings = *Settings::Instance();
    settings.Music = !settings.Music;
    UpdateIcon();
}

}  // namespace Vitrok
