/*
 * Moves a material's texture offset by speed times frame time. UpdateReferences must have found a
 * renderer before Awake takes the material from it; Update then changes that material.
 */
#include "fx/WaterTexture.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Vitrok {

void WaterTexture::Describe(Engine::TypeBuilder<WaterTexture>& type) {
    type.Field("_foamSpeed", &WaterTexture::_foamSpeed);
    type.Field("_renderer", &WaterTexture::_renderer);
}

void WaterTexture::UpdateReferences(bool /*sceneObject*/) {
    _renderer = GetComponent<Engine::Renderer>();
    // The object's own renderer wins; a child's is only the fallback.
    if (!_renderer) {
        _renderer = GetComponentInChildren<Engine::Renderer>();
    }
}

void WaterTexture::Awake() {
    _material = _renderer->OwnMaterialShared();
}

void WaterTexture::Update() {
    _material->SetMainTextureOffset(_material->MainTextureOffset() + _foamSpeed * GetWorld().GetTime().DeltaTime());
}

}  // namespace Vitrok
