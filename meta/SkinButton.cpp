/*
 * Shows one skin of the shop and passes a press on to it. The shop writes the choice to the record
 * and raises its event, and each enabled button redraws itself from the record, so the old choice
 * loses its mark as the new one gains it.
 */
#include "meta/SkinButton.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vitrok {

void SkinButton::Describe(Engine::TypeBuilder<SkinButton>& type) {
    type.Field("_skin", &SkinButton::_skin);
    type.Field("_image", &SkinButton::_image);
    type.Field("_skinImage", &SkinButton::_skinImage);
    type.Field("_lockImage", &SkinButton::_lockImage);
    type.Field("_selected", &SkinButton::_selected);
    type.Field("_default", &SkinButton::_default);
    type.Field("_shop", &SkinButton::_shop);
    type.Field("_stats", &SkinButton::_stats);
}

void SkinButton::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _shop = GetWorld().FindObjectOfType<Shop>(true);
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void SkinButton::OnEnable() {
    // Purchases and selections made while the button was disabled went unheard, so it catches up
    // here.
    UpdateUI();
    Shop::OnSkinSelect.Subscribe(*this, &SkinButton::SkinSelected);
}

void SkinButton::OnDisable() {
    Shop::OnSkinSelect.Unsubscribe(*this, &SkinButton::SkinSelected);
}

void SkinButton::UpdateUI() {
    const PlayerStats& stats = *_stats;
    _image->SetSprite(stats._playerSkin == _skin ? _selected : _default);
    const bool owned = stats.Owns(_skin);
    _skinImage->SetActive(owned);
    _lockImage->SetActive(!owned);
}

void SkinButton::SkinSelected(E_Owner owner) {
    // A purchase arrives here too, since the shop selects the skin it has just sold; that is how
    // the lock disappears.
    if (owner == E_Owner::player) {
        UpdateUI();
    }
}

void SkinButton::SelectSkin() {
    if (_stats->Owns(_skin)) {
        _shop->SelectSkin(_skin);
    }
}

}  // namespace Vitrok
