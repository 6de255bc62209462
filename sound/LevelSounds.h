#pragma once

#include "engine/scene/Component.h"
#include "sound/SoundBank.h"

namespace Vitrok {

// The jingle of a level's end: a rising one for a victory, a falling one for a defeat.
class LevelSounds : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.LevelSounds", LevelSounds, Engine::Component)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<LevelSounds>& type);
    void OnLevelEnd(bool victory);

    Engine::Ref<SoundBank> _bank;
    float _volume = 0.7f;
};

}  // namespace Vitrok
