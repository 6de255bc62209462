#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Scenes {

// The result panel's word in the colour of the result: a victory in gold, a loss in red, so
// that the panel reads at a glance.
class ResultTint : public Engine::Component {
    ENGINE_COMPONENT("Scenes.ResultTint", ResultTint, Engine::Component)

public:
    Engine::Ref<Engine::Text> word;
    Engine::Color victory = Engine::Color::White();
    Engine::Color defeat = Engine::Color::White();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<ResultTint>& type);
    void LevelEnded(bool won);
};

}  // namespace Scenes
