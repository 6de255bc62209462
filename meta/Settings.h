#pragma once

#include "core/Singleton.h"

namespace Vitrok {

// The player's two switches, stored under "sdata".
class Settings : public Singleton<Settings> {
    ENGINE_COMPONENT("Vitrok.Settings", Settings, Singleton<Settings>)

public:
    bool Vibration = false;
    bool Music = false;

private:
    static void Describe(Engine::TypeBuilder<Settings>& type);
};

}  // namespace Vitrok
