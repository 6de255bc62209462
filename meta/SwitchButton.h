#pragma once

#include <memory>
#include <vector>

#include "core/INeedReference.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Vitrok {

class Settings;

// A menu button that switches one of the player's settings on and off, its icon showing the
// switch. Each kind names the setting it switches.
class SwitchButton : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.SwitchButton", SwitchButton, Engine::Component)

public:
    // The icon is the first image on the button's object or its active children.
    void UpdateReferences(bool sceneObject) override;

    // Sprite 1 while the switch is on, sprite 0 while it is off.
    void UpdateIcon();
    // Bound to the button: inverts the switch and shows it.
    void OnPress();

protected:
    SwitchButton() = default;

    void Start() override;
    void OnEnable() override;

    // The setting this button switches.
    virtual bool& Switch(Settings& settings) const = 0;

private:
    static void Describe(Engine::TypeBuilder<SwitchButton>& type);

    std::vector<std::shared_ptr<Engine::Sprite>> _sprites;  // [0] off, [1] on
    Engine::Ref<Engine::Image> _icon;
};

}  // namespace Vitrok
