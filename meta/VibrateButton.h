#pragma once

#include "meta/SwitchButton.h"

namespace Vitrok {

// The menu button that switches vibration on and off, its icon showing the switch.
class VibrateButton : public SwitchButton {
    ENGINE_COMPONENT("Vitrok.VibrateButton", VibrateButton, SwitchButton)

protected:
    bool& Switch(Settings& settings) const override;
};

}  // namespace Vitrok
