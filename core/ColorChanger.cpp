/*
 * Looks up the side's colour in OwnerPool and writes it to the materials of the listed renderers.
 * Start, a new owner, an alpha change and the colour event all end in UpdateColor.
 */
#include "core/ColorChanger.h"

#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void ColorChanger::Describe(Engine::TypeBuilder<ColorChanger>& type) {
    type.Field("_owner", &ColorChanger::_owner);
    type.Field("_renderers", &ColorChanger::_renderers);
}

void ColorChanger::OnEnable() {
    OwnerPool::OnColorChange.Subscribe(*this, &ColorChanger::PlayerColorChange);
}

void ColorChanger::OnDisable() {
    // The event is static and outlives this component, so the subscription has to be taken back.
    OwnerPool::OnColorChange.Unsubscribe(*this, &ColorChanger::PlayerColorChange);
}

void ColorChanger::Start() {
    UpdateColor(-1.0f);
}

void ColorChanger::SetOwner(E_Owner owner) {
    _owner = owner;
    UpdateColor(-1.0f);
}

void ColorChanger::SetAlpha(float alpha) {
    // The alpha is not stored: the next SetOwner or colour change brings back the alpha of the
    // side's colour.
    UpdateColor(alpha);
}

void ColorChanger::UpdateColor(float alpha) {
    for (const Engine::Ref<Engine::Renderer>& entry : _renderers) {
        Engine::Renderer* renderer = entry.Get();
        if (!renderer) {
            continue;
        }
        const Engine::Color color = OwnerPool::Instance()->GetColor(_owner);
        // With a side alpha of 1, passing 0.4 shows 0.4 and passing -1 shows 1.
        const Engine::Color shown = color.WithAlpha(alpha == -1.0f ? color.a : alpha);
        for (Engine::Material* material : renderer->OwnMaterials()) {
            material->SetColor("_BaseColor", shown);
            material->SetColor("_HColor", shown);
            material->SetColor("_SColor", shown * 0.3f);
        }
    }
}

void ColorChanger::PlayerColorChange() {
    UpdateColor(-1.0f);
}

}  // namespace Vitrok
