#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "meta/CoinManager.h"
#include "meta/Shop.h"

namespace Vitrok {

// The shop's buy button: its label shows the price of the next random skin, or that every skin
// is owned; a press buys one when the balance allows.
class BuySkinButton : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.BuySkinButton", BuySkinButton, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // "All boughted!" once every skin is owned, else "OPEN:" over the price.
    void UpdateUI();
    // Bound to the button: nothing once every skin is owned; otherwise a purchase attempt and a
    // refresh of the label.
    void TryBuy();

protected:
    void OnEnable() override;

private:
    static void Describe(Engine::TypeBuilder<BuySkinButton>& type);

    Engine::Ref<Engine::Text> _costText;
    Engine::Ref<CoinManager> _coins;
    Engine::Ref<Shop> _shop;
};

}  // namespace Vitrok
