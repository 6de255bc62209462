#pragma once

#include <vector>

#include "blocks/Block.h"
#include "blocks/BlockLauncher.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "sound/SoundBank.h"

namespace Vitrok {

// The throwing sounds: a whoosh when a launcher lets its block go, and the crash of that block
// when it strikes anything that is not glass and breaks apart. It watches the launchers.
class ThrowSounds : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.ThrowSounds", ThrowSounds, Engine::Component)

public:
    // Listens to these launchers, in place of any before.
    void SetLaunchers(std::vector<Engine::Ref<BlockLauncher>> launchers);

protected:
    void OnEnable() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<ThrowSounds>& type);

    struct Flight {
        Engine::Ref<Block> block;
        Engine::Ref<Engine::Collider> collider;
        E_Owner side = E_Owner::neutral;
    };

    void ListenForThrows();
    void ListenForShatters();

    std::vector<Engine::Ref<BlockLauncher>> _launchers;
    Engine::Ref<SoundBank> _bank;
    float _volume = 0.5f;

    // Runtime state.
    std::vector<bool> _wasReady;  // per launcher
    std::vector<Flight> _flights;
};

}  // namespace Vitrok
