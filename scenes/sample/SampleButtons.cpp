/*
 * Finds a child by its path below the owner and returns that child's button, throwing when either
 * is missing, so that callers can bind to the result without a check.
 */
#include "scenes/sample/SampleButtons.h"

#include <string>

#include "engine/Error.h"
#include "engine/scene/GameObject.h"

namespace Stowhold {

Engine::Button& SampleButton(const Engine::Component& owner, const char* path) {
    Engine::Transform* found = owner.GetTransform().Find(path);
    Engine::Button* button =
        found ? found->GetGameObject().GetComponent<Engine::Button>().Get() : nullptr;
    if (!button) {
        throw Engine::EngineError("'" + owner.Name() + "' has no button at '" + path +
                                  "': the sample's buttons belong there");
    }
    return *button;
}

}  // namespace Stowhold
