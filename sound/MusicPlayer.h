#pragma once

#include "engine/scene/Component.h"
#include "meta/Settings.h"
#include "sound/SoundBank.h"

namespace Vitrok {

// Plays the music loop while the settings' music switch is on, and stops it while it is off.
// In a scene with a save system it waits for the start-up load, so that a stored "off" never
// lets the first notes out.
class MusicPlayer : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.MusicPlayer", MusicPlayer, Engine::Component)

public:
    // Whether to wait for the save system's first load before following the switch.
    void SetWaitForLoad(bool wait) { _waitForLoad = wait; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<MusicPlayer>& type);

    void OnEndLoad();
    void Follow();

    Engine::Ref<Settings> _settings;
    Engine::Ref<SoundBank> _bank;
    float _volume = 0.4f;
    bool _waitForLoad = false;

    bool _loaded = false;  // runtime: the start-up load has been heard
};

}  // namespace Vitrok
