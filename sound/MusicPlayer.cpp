/*
 * Brings the music in line with the settings switch on every update, once any awaited load is
 * over.
 */
#include "sound/MusicPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

void MusicPlayer::Describe(Engine::TypeBuilder<MusicPlayer>& type) {
    type.Field("_settings", &MusicPlayer::_settings);
    type.Field("_bank", &MusicPlayer::_bank);
    type.Field("_volume", &MusicPlayer::_volume);
    type.Field("_waitForLoad", &MusicPlayer::_waitForLoad);
}

void MusicPlayer::OnEnable() {
    SaveSystem::OnEndLoad.Subscribe(*this, &MusicPlayer::OnEndLoad);
}

void MusicPlayer::OnDisable() {
    SaveSystem::OnEndLoad.Unsubscribe(*this, &MusicPlayer::OnEndLoad);
    // Updates end with the component, so the loop has to be stopped here.
    GetWorld().GetAudio().StopMusic();
}

void MusicPlayer::Update() {
    if (_waitForLoad && !_loaded) {
        return;
    }
    Follow();
}

void MusicPlayer::OnEndLoad() {
    // Stays set from then on, so disabling and enabling the component does not make it wait again.
    _loaded = true;
    Quietly(*this, "SaveSystem.OnEndLoad", [this] { Follow(); });
}

void MusicPlayer::Follow() {
    // The switch has no event of its own: the player reads it every frame, which costs a test.
    Engine::Audio& audio = GetWorld().GetAudio();
    // Either call is repeated every frame, so it must change nothing when the music is already in
    // that state.
    if (_settings->Music) {
        audio.PlayMusic(_bank->Sounds().music, _volume);
    } else {
        audio.StopMusic();
    }
}

}  // namespace Vitrok
