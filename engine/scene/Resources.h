#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace Engine {

class GameObject;

// The templates packed with the application, found by path ("Cubes/Cube").
class Resources {
public:
    // Registers a stored template under `path`, replacing what was there.
    void Add(std::string path, GameObject& storedTemplate);
    // The template at `path`, or an empty handle.
    Ref<GameObject> Find(std::string_view path) const;

private:
    std::map<std::string, Ref<GameObject>, std::less<>> _templates;
};

}  // namespace Engine
