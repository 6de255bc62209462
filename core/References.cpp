/*
 * Wires components in two passes over a tree: first the walk gathers those that implement the
 * interface, then each is told to fill its references.
 */
#include "core/INeedReference.h"
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace Brennock::RefSystem {

void UpdateReferences(Engine::GameObject& root, bool sceneObject) {
    std::vector<INeedReference*> wired;
    root.VisitTree(true, [&wired](const Engine::GameObject& object) {
        for (const auto& component : object.Components()) {
            if (auto* needs = dynamic_cast<INeedReference*>(component.get())) {
                wired.push_back(needs);
            }
        }
        return true;
    });
    // The calls wait until the walk is over, so wiring that changes the tree cannot disturb it.
    for (INeedReference* needs : wired) {
        needs->UpdateReferences(sceneObject);
    }
}

void UpdateSceneReferences(Engine::World& world) {
    const auto roots = world.Roots();
    for (Engine::GameObject* root : roots) {
        UpdateReferences(*root, true);
    }
}

}  // namespace Brennock::RefSystem
