#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class GameObject;
class Material;
class ParticleSystem;
class Transform;
class World;
}  // namespace Engine

namespace Vitrok::App {

// The colours of a blocky character.
struct CharacterColors {
    Engine::Color body;    // shirt and arms
    Engine::Color accent;  // legs and helmet
    Engine::Color skin{1.0f, 0.82f, 0.66f, 1.0f};
};

// A toon material with the lit colour `color` and a shaded side of `shade` × `color`.
std::shared_ptr<Engine::Material> ToonMaterial(const Engine::Color& color, float shade = 0.62f);

// A blocky character about two units tall with its feet at its origin, facing +z: an object
// with an Animator whose children "LegL", "LegR" and "Body" (and under the body "Head", "ArmL",
// "ArmR") are limbs turned about their origins, the hips, the neck and the shoulders.
Engine::GameObject& MakeCharacter(Engine::World& world, Engine::Transform* parent,
                                  const CharacterColors& colors, bool crowned = false);

// Keeps the demo alive: runners run along z and come round again, fighters strike and jump by
// turns, and a panel of the wall bursts now and then.
class DemoDirector : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.App.DemoDirector", DemoDirector, Engine::Component)

public:
    std::vector<Engine::Ref<Engine::Animator>> runners;
    std::vector<Engine::Ref<Engine::Animator>> fighters;
    std::vector<Engine::Ref<Engine::ParticleSystem>> bursts;
    float runSpeed = 2.2f;
    float nearEnd = -9.0f;  // runners come round between these two z values
    float farEnd = 11.0f;

protected:
    void Start() override;
    void Update() override;

private:
    void Beat();

    int _beat = 0;
};

// The renderer's demo: an island battlefield over water, the glass wall with painted and
// unpainted panels, two towers with their kings, blocks of chunks in flight and units running,
// fighting and lying fallen, seen from behind the player's side.
void BuildDemoScene(Engine::World& world);

// A battle at the game's largest: 300 characters of ten cubes, 30 panels and 20 blocks, for
// measuring the renderer.
void BuildCrowdScene(Engine::World& world);

}  // namespace Vitrok::App
