#include "units/Skin.h"

#include <utility>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vitrok {

void Skin::Describe(Engine::TypeBuilder<Skin>& type) {
    type.Field("_type", &Skin::_type).Public();
    type.Field("_skinObject", &Skin::_skinObject).Public();
    type.Field("animator", &Skin::animator).Public();
    type.Field("_model", &Skin::_model);
}

void Skin::SetShown(bool shown) {
    if (shown && _model) {
        // Under the hidden object, so that the model's hooks run as the object shows, as
        // those of a model built in do.
        const Engine::Ref<Engine::GameObject> model = std::exchange(_model, {});
        GetWorld().Instantiate(*model, &_skinObject->GetTransform()).SetName(model->Name());
    }
    _skinObject->SetActive(shown);
}

void Skin::UpdateReferences(bool sceneObject) {
    if (!sceneObject) {
        // Hidden skins are wired too: a unit may put any of them on later.
        animator = GetComponentInChildren<Engine::Animator>(true);
    }
}

}  // namespace Vitrok
