#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

namespace Engine {
class World;
}

namespace Bench {

// Keeps the crowd busy, so that every frame poses it anew: runners run along the field and come
// round again, fighters strike and jump by turns.
class CrowdDirector : public Engine::Component {
    ENGINE_COMPONENT("Bench.CrowdDirector", CrowdDirector, Engine::Component)

public:
    std::vector<Engine::Ref<Engine::Animator>> runners;
    std::vector<Engine::Ref<Engine::Animator>> fighters;
    float runSpeed = 2.2f;
    float nearEnd = -11.0f;  // runners come round between these two z values
    float farEnd = 11.0f;

protected:
    void Start() override;
    void Update() override;

private:
    void Beat();

    int _beat = 0;
};

// The game scene at its most crowded, for measuring the renderer: 300 units of the nine skins in
// the sides' colours between the towers, and 20 blocks in the air over its wall of 30 panels.
void BuildCrowdScene(Engine::World& world);

}  // namespace Bench
