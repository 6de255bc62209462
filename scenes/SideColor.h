#pragma once

#include "core/Owner.h"
#include "core/OwnerPool.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Scenes {

// An interface image that shows a side's colour, painted again whenever the side-colour table
// changes: a colour the roulette chose shows on the battle bar and the tower's health bar as it
// does on the side's blocks and units. While hidden it misses nothing: it takes the colour anew
// each time it is shown.
class SideColor : public Engine::Component {
    ENGINE_COMPONENT("Scenes.SideColor", SideColor, Engine::Component)

public:
    Engine::Ref<OwnerPool> pool;
    E_Owner owner = E_Owner::player;
    Engine::Ref<Engine::Image> image;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<SideColor>& type);
    void Paint();
};

// Shows `owner`'s colour from `pool` in `image` from now on.
SideColor& PaintInSideColor(Engine::Image& image, E_Owner owner, OwnerPool& pool);

}  // namespace Scenes
