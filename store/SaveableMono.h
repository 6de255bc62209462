#pragma once

#include "engine/scene/Component.h"

namespace Brennock::JsonSS {

// An empty component: it marks a scene object for stores that look for one, and has no fields
// or operations of its own.
class SaveableMono : public Engine::Component {
    ENGINE_COMPONENT("Brennock.JsonSS.SaveableMono", SaveableMono, Engine::Component)

public:
    SaveableMono() = default;
};

}  // namespace Brennock::JsonSS
