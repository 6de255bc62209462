/*
 * Refreshes the icon after a load and points the base button at the music setting.
 */
#include "sound/MusicButton.h"

#include "engine/scene/World.h"
#include "meta/SaveSystem.h"
#include "meta/Settings.h"

namespace Vitrok {

void MusicButton::OnEnable() {
    SaveSystem::OnEndLoad.Subscribe(*this, &MusicButton::OnEndLoad);
    SwitchButton::OnEnable();
}

void MusicButton::OnDisable() {
    SaveSystem::OnEndLoad.Unsubscribe(*this, &MusicButton::OnEndLoad);
}

void MusicButton::OnEndLoad() {
    GetWorld().Guard(this, "SaveSystem.OnEndLoad", [this] { UpdateIcon(); });
}

// Returns a reference to the setting itself, so a change made through it reaches Settings.
bool& MusicButton::Switch(Settings& settings) const {
    return settings.Music;
}

}  // namespace Vitrok
