#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// The coins earned in the level just played, as "+" and the count. It reads them only when it
// becomes active, so it sits on the result panel, which opens after the rewards are paid in.
class EarnedCoinsDisplay : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.EarnedCoinsDisplay", EarnedCoinsDisplay, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

protected:
    void OnEnable() override;

private:
    static void Describe(Engine::TypeBuilder<EarnedCoinsDisplay>& type);

    Engine::Ref<Engine::Text> _labelText;
    Engine::Ref<PlayerStats> _stats;
};

}  // namespace Vitrok
