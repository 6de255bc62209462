#pragma once

#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "meta/CoinManager.h"
#include "meta/PlayerStats.h"
#include "meta/SkinType.h"

namespace Vitrok {

// The skin shop's rules: a random skin not owned yet, at a price that grows with the skins
// owned, selected at once; owned skins are selected freely.
class Shop : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.Shop", Shop, Engine::Component)

public:
    // Raised after a skin was selected, with the side whose skin changed.
    static Engine::Event<E_Owner> OnSkinSelect;

    void UpdateReferences(bool sceneObject) override;

    int UnlockCost() const;
    bool IsAllSkinBoughted() const;
    // Adds a random skin the player lacks to the owned ones (S1 and nothing else when none is
    // left) and returns it; it does not select it.
    SkinType UnlockRandomSkin();
    // Buys a random skin when the balance allows and selects it.
    void TryUnlockSkin();
    void SelectSkin(SkinType skin);

private:
    static void Describe(Engine::TypeBuilder<Shop>& type);
    int BoughtedSkins() const;

    Engine::Ref<CoinManager> _coins;
    Engine::Ref<PlayerStats> _stats;
    int _costPerSkin = 250;
    int _unlockCost = 500;
};

}  // namespace Vitrok
