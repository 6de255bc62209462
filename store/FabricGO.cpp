#include "store/FabricGO.h"

#include "engine/Error.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "store/JsonSS.h"

namespace Brennock::JsonSS {

void FabricGO::Describe(Engine::TypeBuilder<FabricGO>& type) {
    type.Field("Template", &FabricGO::Template).Public();
}

void FabricGO::SaveObject(const std::string& ID, Engine::Component& component) {
    JsonSS::SaveSceneObject(ID, component);
}

void FabricGO::SaveObjects(const std::string& ID, const std::vector<Engine::Component*>& array) {
    JsonSS::SaveSceneObjects(GetWorld(), ID, array);
}

Engine::Ref<Engine::GameObject> FabricGO::LoadObject(const std::string& ID) {
    Engine::Component& first = MakeCopy();
    JsonSS::LoadSceneObject(ID, first);
    return first.GetGameObject();
}

std::vector<Engine::Ref<Engine::GameObject>> FabricGO::LoadObjects(const std::string& ID) {
    std::vector<Engine::Ref<Engine::GameObject>> copies;
    for (const std::string& item : JsonSS::LoadArray(GetWorld(), ID)) {
        Engine::Component& first = MakeCopy();
        JsonSS::LoadSceneObject(first, item);
        copies.emplace_back(first.GetGameObject());
    }
    return copies;
}

Engine::Component& FabricGO::MakeCopy() {
    const Engine::GameObject& original = *Template;
    if (original.Components().empty()) {
        throw Engine::EngineError("FabricGO on '" + Name() + "': its Template '" + original.Name() +
                                  "' has no component to fill; give it one");
    }
    Engine::GameObject& copy = GetWorld().Instantiate(original);
    return *copy.Components().front();
}

}  // namespace Brennock::JsonSS
