/*
 * Registers both switches under their names with the Saveable mark, which makes them part of the
 * stored settings.
 */
#include "meta/Settings.h"

#include "engine/reflection/TypeBuilder.h"
#include "store/Saveable.h"

namespace Vitrok {

void Settings::Describe(Engine::TypeBuilder<Settings>& type) {
    type.Field("Vibration", &Settings::Vibration).Public().Mark<Saveable>();
    type.Field("Music", &Settings::Music).Public().Mark<Saveable>();
}

}  // namespace Vitrok
