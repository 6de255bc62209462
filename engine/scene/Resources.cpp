/*
 * Keeps handles to stored templates by path without owning them: once a template is destroyed, its
 * entry tests false.
 */
#include "engine/scene/Resources.h"

#include "engine/scene/GameObject.h"

namespace Engine {

void Resources::Add(std::string path, GameObject& storedTemplate) {
    if (!storedTemplate.IsTemplate()) {
        throw EngineError("Resources holds stored templates only; '" + storedTemplate.Name() +
                          "' is part of the scene");
    }
    _templates.insert_or_assign(std::move(path), Ref<GameObject>(storedTemplate));
}

Ref<GameObject> Resources::Find(std::string_view path) const {
    // The map's std::less<> compares a string_view directly, without building a string.
    const auto found = _templates.find(path);
    return found != _templates.end() ? found->second : Ref<GameObject>();
}

}  // namespace Engine
