/*
 * Paints an image from the side-colour table when enabled and on each change event until disabled.
 * The helper at the end attaches such a painter to the image's own object.
 */
#include "scenes/SideColor.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Scenes {

void SideColor::Describe(Engine::TypeBuilder<SideColor>& type) {
    type.Field("pool", &SideColor::pool).Public();
    type.Field("owner", &SideColor::owner).Public();
    type.Field("image", &SideColor::image).Public();
}

void SideColor::OnEnable() {
    OwnerPool::OnColorChange.Subscribe(*this, &SideColor::Paint);
    Paint();
}

void SideColor::OnDisable() {
    OwnerPool::OnColorChange.Unsubscribe(*this, &SideColor::Paint);
}

void SideColor::Paint() {
    // Fields are filled only after the component is added, so a call before that must pass
    // quietly.
    if (image && pool) {
        image->SetColor(pool->GetColor(owner));
    }
}

SideColor& PaintInSideColor(Engine::Image& image, E_Owner owner, OwnerPool& pool) {
    auto& painter = image.GetGameObject().AddComponent<SideColor>();
    painter.pool = pool;
    painter.owner = owner;
    painter.image = image;
    return painter;
}

}  // namespace Scenes
