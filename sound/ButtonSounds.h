#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "sound/SoundBank.h"

namespace Vitrok {

// A click for every press of a button: it binds its own operation after those the button has,
// so that it sounds on a real click only and whatever the button does.
class ButtonSounds : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.ButtonSounds", ButtonSounds, Engine::Component)

public:
    // Binds to every button of the scene, hidden ones included, not bound already.
    void ListenToButtons();
    void ListenTo(Engine::Button& button);
    // The operation bound to the buttons.
    void Press();

protected:
    // Buttons added to the scene after the listeners are heard too.
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<ButtonSounds>& type);

    Engine::Ref<SoundBank> _bank;
    float _volume = 0.5f;
};

}  // namespace Vitrok
