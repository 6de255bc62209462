/*
 * Hands the shared switch logic a reference to the vibration setting, so inverting it changes the
 * settings object itself.
 */
#include "meta/VibrateButton.h"

#include "meta/Settings.h"

namespace Vitrok {

bool& VibrateButton::Switch(Settings& settings) const {
    return settings.Vibration;
}

}  // namespace Vitrok
