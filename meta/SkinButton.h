#pragma once

#include <memory>

#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "meta/PlayerStats.h"
#include "meta/Shop.h"
#include "meta/SkinType.h"

namespace Vitrok {

// One skin in the shop: shows whether it is worn and whether it is owned, and selects it on
// press when it is owned.
class SkinButton : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.SkinButton", SkinButton, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // The selected or default image, and the skin or the lock.
    void UpdateUI();
    // The shop's selection listener: refreshes when the player's skin changed.
    void SkinSelected(E_Owner owner);
    // Bound to the button: wears the skin when it is owned; a locked one does nothing.
    void SelectSkin();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<SkinButton>& type);

    SkinType _skin = SkinType::S1;
    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Engine::GameObject> _skinImage;
    Engine::Ref<Engine::GameObject> _lockImage;
    std::shared_ptr<Engine::Sprite> _selected;
    std::shared_ptr<Engine::Sprite> _default;
    Engine::Ref<Shop> _shop;
    Engine::Ref<PlayerStats> _stats;
};

}  // namespace Vitrok
