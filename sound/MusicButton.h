#pragma once

#include "meta/SwitchButton.h"

namespace Vitrok {

// The menu button that switches the music on and off, its icon showing the switch. Unlike the
// vibration button it also shows the switch as the start-up load leaves it.
class MusicButton : public SwitchButton {
    ENGINE_COMPONENT("Vitrok.MusicButton", MusicButton, SwitchButton)

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool& Switch(Settings& settings) const override;

private:
    void OnEndLoad();
};

}  // namespace Vitrok
