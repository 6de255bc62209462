/*
 * Dresses a character from the player record. Both events end in the same path: SetSkin by owner
 * looks up the type for this side, SetSkin by type swaps the models, and Own first brings a skin
 * stored elsewhere into the wardrobe.
 */
#include "units/SkinChanger.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "meta/SaveSystem.h"
#include "meta/Shop.h"

namespace Vitrok {

void SkinChanger::Describe(Engine::TypeBuilder<SkinChanger>& type) {
    type.Field("_skins", &SkinChanger::_skins);
    type.Field("_owner", &SkinChanger::_owner);
    type.Field("_wardrobe", &SkinChanger::_wardrobe);
    type.Field("_current", &SkinChanger::_current).Public();
}

void SkinChanger::OnEnable() {
    Shop::OnSkinSelect.Subscribe(*this, &SkinChanger::SkinSelected);
    SaveSystem::OnEndLoad.Subscribe(*this, &SkinChanger::UpdateSkin);
}

void SkinChanger::OnDisable() {
    Shop::OnSkinSelect.Unsubscribe(*this, &SkinChanger::SkinSelected);
    SaveSystem::OnEndLoad.Unsubscribe(*this, &SkinChanger::UpdateSkin);
}

PlayerStats& SkinChanger::Stats() {
    // The search runs on first use and again only if the handle is empty.
    if (!_stats) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
    return *_stats;
}

void SkinChanger::SetSkin(E_Owner /*owner*/) {
    PlayerStats& stats = Stats();
    SetSkin(_owner == E_Owner::player ? stats._playerSkin : stats._enemySkin);
}

void SkinChanger::SetSkin(SkinType type) {
    if (Skin* worn = _current.Get()) {
        // Hidden before the search, so choosing the type already worn hides and then shows the
        // same model.
        worn->_skinObject->SetActive(false);
    }
    for (Engine::Ref<Skin>& skin : _skins) {
        if (skin && skin->_type == type) {
            _current = Own(skin);
            _current->_skinObject->SetActive(true);
            return;
        }
    }
}

Skin& SkinChanger::Own(Engine::Ref<Skin>& skin) {
    if (_wardrobe && !skin->GetTransform().IsChildOf(GetTransform())) {
        // Stored hidden, so the copy's hooks run as it is shown, as those of a skin built in do.
        const std::string name = skin->GetGameObject().Name();
        // The parameter refers to the entry in _skins, so the copy replaces the template there.
        // The next time this skin is worn it passes the child test and is not copied again.
        skin = GetWorld().Instantiate(*skin, _wardrobe.Get());
        skin->GetGameObject().SetName(name);
    }
    return *skin;
}

void SkinChanger::UpdateSkin() {
    SetSkin(_owner);
}

}  // namespace Vitrok
