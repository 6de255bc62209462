#pragma once

#include <memory>
#include <vector>

#include "core/INeedReference.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Vitrok {

// The menu button that switches the music on and off, its icon showing the switch. Unlike the
// vibration button it also shows the switch as the start-up load leaves it.
class MusicButton : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.MusicButton", MusicButton, Engine::Component)

public:
    // The icon is the first image on the button's object or its active children.
    void UpdateReferences(bool sceneObject) override;

    // Sprite 1 while the music is on, sprite 0 while it is off.
    void UpdateIcon();
    // Bound to the button: inverts the switch and shows it.
    void OnPress();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<MusicButton>& type);
    void OnEndLoad();

    std::vector<std::shared_ptr<Engine::Sprite>> _sprites;  // [0] off, [1] on
    Engine::Ref<Engine::Image> _icon;
};

}  // namespace Vitrok
