#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/CoinManager.h"

namespace Vitrok {

// The result panel: it opens with "Victory!" or "Lose!" when a level ends, and closing it pays
// the level's earned coins into the balance. The component sits outside the panel so that it
// keeps listening while the panel is hidden.
class GameEndPanel : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.GameEndPanel", GameEndPanel, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // The level-end listener: shows the panel with the result.
    void Enable(bool victory);
    // Bound to the panel's button: credits the earned coins, then hides the panel.
    void Disable();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<GameEndPanel>& type);

    Engine::Ref<Engine::Text> _labelText;
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<CoinManager> _coins;
};

}  // namespace Vitrok
