#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Brennock::JsonSS {

// The factory of objects that exist only because they were saved: it copies `Template` and
// fills the copies from the JSON field store, and saves scene objects to it.
class FabricGO : public Engine::Component {
    ENGINE_COMPONENT("Brennock.JsonSS.FabricGO", FabricGO, Engine::Component)

public:
    // The template whose copies LoadObject and LoadObjects make; it needs a component, since a
    // copy is filled through its first one. Set in the scene.
    Engine::Ref<Engine::GameObject> Template;

    // The store's SaveSceneObject(ID, component).
    void SaveObject(const std::string& ID, Engine::Component& component);
    // The store's SaveSceneObjects(ID, array).
    void SaveObjects(const std::string& ID, const std::vector<Engine::Component*>& array);
    // One copy of Template, filled from the text stored under `ID`; with nothing stored it keeps
    // the template's values.
    Engine::Ref<Engine::GameObject> LoadObject(const std::string& ID);
    // One copy of Template per item of the row stored under `ID`, in stored order, each filled
    // from its item; none when nothing is stored.
    std::vector<Engine::Ref<Engine::GameObject>> LoadObjects(const std::string& ID);

private:
    static void Describe(Engine::TypeBuilder<FabricGO>& type);

    // A copy of Template placed as the template is, and its first component.
    Engine::Component& MakeCopy();
};

}  // namespace Brennock::JsonSS
