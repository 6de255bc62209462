#pragma once

#include "core/INeedReference.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "meta/PlayerStats.h"
#include "meta/Shop.h"

namespace Vitrok {

// The skin-bonus bar: each time it becomes active it fills from the previous progress to the
// present one on real time (game time is stopped after a level), and a full bar grants a random
// skin the player lacks and starts again from empty.
class BonusSkin : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.BonusSkin", BonusSkin, Engine::Component)

public:
    // Raised after a bonus skin was granted (also when none was left to grant).
    static Engine::Event<> OnSkinEarned;

    void UpdateReferences(bool sceneObject) override;

    // The fill's completion: at a progress of 1 or more, the progress returns to 0 and a skin
    // is granted; below 1, nothing.
    void FillCompleted();

protected:
    void OnEnable() override;

private:
    static void Describe(Engine::TypeBuilder<BonusSkin>& type);

    float _fillSpeed = 0.5f;  // the fill's duration in seconds, despite the name
    Engine::Ref<Engine::Image> _filler;
    Engine::Ref<PlayerStats> _stats;
    Engine::Ref<Shop> _shop;
};

}  // namespace Vitrok
