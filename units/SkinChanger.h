#pragma once

#include <vector>

#include "core/Owner.h"
#include "engine/scene/Component.h"
#include "meta/PlayerStats.h"
#include "units/Skin.h"

namespace Vitrok {

// Shows the skin that the player record assigns to the character's side: the player's chosen
// skin for the player's side, the enemy skin for every other side. It re-dresses its character
// after the record is loaded and whenever a skin is selected, while active.
class SkinChanger : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.SkinChanger", SkinChanger, Engine::Component)

public:
    // The skin being worn; in a template, the one whose model is shown.
    Engine::Ref<Skin> _current;

    void SetOwner(E_Owner owner) { _owner = owner; }
    // Shows this changer's own side's skin; the argument (whose skin changed) selects nothing.
    void SetSkin(E_Owner owner);
    // Hides the worn skin and shows the first one of `type`; with none of that type nothing is
    // shown and the worn one is kept, hidden.
    void SetSkin(SkinType type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<SkinChanger>& type);

    PlayerStats& Stats();
    void UpdateSkin();
    void SkinSelected(E_Owner owner) { SetSkin(owner); }
    // The skin as part of this character: one stored apart is copied into the wardrobe first,
    // in its place in the list.
    Skin& Own(Engine::Ref<Skin>& skin);

    // The character's skins; a character that keeps a wardrobe may list skins stored apart, as
    // templates of their own, which it copies into the wardrobe the first time it wears them.
    std::vector<Engine::Ref<Skin>> _skins;
    Engine::Ref<Engine::Transform> _wardrobe;
    E_Owner _owner = E_Owner::neutral;
    Engine::Ref<PlayerStats> _stats;  // runtime: found on first use
};

}  // namespace Vitrok
