#pragma once

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Brennock::RefSystem {

// A component that keeps direct references to others and fills them when its scene or template
// is authored, never while the game runs.
class INeedReference {
public:
    virtual ~INeedReference() = default;
    // `sceneObject` is true when the component is wired as part of a scene: only then may it
    // refer to scene-wide services, found by a scene-wide search that includes inactive objects.
    virtual void UpdateReferences(bool sceneObject) = 0;
};

// Wires every component of a tree, inactive ones included, in hierarchy order.
void UpdateReferences(Engine::GameObject& root, bool sceneObject);
// Wires every component of the loaded scene as scene objects.
void UpdateSceneReferences(Engine::World& world);

}  // namespace Brennock::RefSystem
