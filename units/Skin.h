#pragma once

#include "core/INeedReference.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "meta/SkinType.h"

namespace Vitrok {

// One skin model of a character: shown or hidden as a whole.
class Skin : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.Skin", Skin, Engine::Component)

public:
    SkinType _type = SkinType::S1;
    Engine::Ref<Engine::GameObject> _skinObject;
    // The model's animation controller; a unit takes it over when it puts the skin on.
    Engine::Ref<Engine::Animator> animator;

    void UpdateReferences(bool sceneObject) override;

private:
    static void Describe(Engine::TypeBuilder<Skin>& type);
};

}  // namespace Vitrok
