#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace Stowhold {

// The sample's button at `path` below `owner`; a missing child or one without a button is a
// fault of the scene, reported with both names.
Engine::Button& SampleButton(const Engine::Component& owner, const char* path);

}  // namespace Stowhold
