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
    // A stored model not yet built under the skin's object, copied there the first time the
    // skin is shown: a unit wears one skin of many, and copying every model with each unit
    // was most of what making and destroying a unit cost. Empty once the model is there.
    Engine::Ref<Engine::GameObject> _model;

    void UpdateReferences(bool sceneObject) override;
    // Shows or hides the skin's object, its model built under it first when it is to be shown.
    void SetShown(bool shown);

private:
    static void Describe(Engine::TypeBuilder<Skin>& type);
};

}  // namespace Vitrok
