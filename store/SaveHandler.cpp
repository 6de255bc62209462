/*
 * Turns the live objects of a world into one snapshot file and back. Handlers join and leave a
 * per-world list as they are enabled and disabled; saving walks that list and the caller's static
 * objects into a SaveData, which ObjectGraph writes. Loading reads and checks the file, empties
 * the list, makes a copy per template path and hands data first to the copies, then to the static
 * objects. Static objects are matched by index, so the caller must pass them in the same order to
 * both calls.
 */
#include "store/SaveHandler.h"

#include <algorithm>
#include <optional>

#include "engine/platform/Log.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "store/ObjectGraph.h"
#include "store/ReadOnlyAttribute.h"

namespace Stowhold {

namespace {

// The handlers of one world's dynamic objects.
class HandlerRegistry : public Engine::WorldExtension {
public:
    explicit HandlerRegistry(Engine::World& /*world*/) {}

    std::vector<Engine::Ref<SaveHandler>> allSaveHandler;
};

}  // namespace

std::vector<Engine::Ref<SaveHandler>>& SaveHandler::Registry(Engine::World& world) {
    return world.Extension<HandlerRegistry>().allSaveHandler;
}

void SaveHandler::Describe(Engine::TypeBuilder<SaveHandler>& type) {
    type.Field("templatePath", &SaveHandler::templatePath).Public().Mark<ReadOnlyAttribute>();
}

void SaveHandler::OnEnable() {
    // Appending keeps the order of activation, and that order becomes the index of the handler's
    // entries in a snapshot.
    Registry(GetWorld()).emplace_back(*this);
}

void SaveHandler::OnDisable() {
    std::vector<Engine::Ref<SaveHandler>>& allSaveHandler = Registry(GetWorld());
    const auto self =
        std::find(allSaveHandler.begin(), allSaveHandler.end(), Engine::Ref<SaveHandler>(*this));
    // A miss is normal here: LoadScene empties the list while earlier handlers may still be
    // enabled, and erasing end() would be undefined.
    if (self != allSaveHandler.end()) {
        allSaveHandler.erase(self);
    }
}

ISaveLoad* SaveHandler::FirstSaveLoad(const Engine::GameObject& object) {
    for (const auto& component : object.Components()) {
        // The first match in component order wins when saving and when loading, so a template with
        // two such components must keep their order or the data reaches the other one.
        if (auto* saveLoad = dynamic_cast<ISaveLoad*>(component.get())) {
            return saveLoad;
        }
    }
    return nullptr;
}

void SaveHandler::SaveScene(Engine::World& world, const std::string& filePathAndName,
                            const std::vector<SaveLoadRef>& staticObjs) {
    if (filePathAndName.empty()) {
        return;
    }
    const std::shared_ptr<SaveData> snapshot = CreateSaveData(world, staticObjs);
    try {
        // A path comes back when an unreadable file was moved aside; the new snapshot has been
        // written by then, so this is logged rather than thrown.
        if (const std::optional<std::filesystem::path> aside =
                ObjectGraph::WriteFile(filePathAndName, snapshot)) {
            world.GetLog().Error("The snapshot '" + filePathAndName +
                                 "' could not be read: it was moved to '" + aside->string() +
                                 "', where it is kept, before a new snapshot took its place.");
        }
    } catch (const std::system_error& error) {
        throw Engine::EngineError("The snapshot cannot be written to '" + filePathAndName +
                                  "': " + error.what());
    }
}

std::shared_ptr<SaveHandler::SaveData> SaveHandler::CreateSaveData(
    Engine::World& world, const std::vector<SaveLoadRef>& staticObjs) {
    const std::vector<Engine::Ref<SaveHandler>>& allSaveHandler = Registry(world);
    auto snapshot = std::make_shared<SaveData>();
    // Sized up front so that a skipped entry keeps its slot: with three handlers and the second
    // reference empty, the paths are "a", "", "c" and the data d0, null, d2, still paired by
    // index.
    snapshot->staticObjSaveDatas.resize(staticObjs.size());
    snapshot->templatePathes.resize(allSaveHandler.size());
    snapshot->objSaveDatas.resize(allSaveHandler.size());
    for (std::size_t i = 0; i < allSaveHandler.size(); ++i) {
        const SaveHandler* handler = allSaveHandler[i].Get();
        if (!handler) {
            continue;
        }
        snapshot->templatePathes[i] = handler->templatePath;
        // The path is stored even when the object has no ISaveLoad, so loading still makes the
        // copy.
        if (ISaveLoad* saveLoad = FirstSaveLoad(handler->GetGameObject())) {
            snapshot->objSaveDatas[i] = saveLoad->GetSaveData();
        }
    }
    for (std::size_t j = 0; j < staticObjs.size(); ++j) {
        if (ISaveLoad* saveLoad = staticObjs[j].Get()) {
            snapshot->staticObjSaveDatas[j] = saveLoad->GetSaveData();
        }
    }
    return snapshot;
}

void SaveHandler::LoadScene(Engine::World& world, const std::string& filePathAndName,
                            const std::vector<SaveLoadRef>& staticObjs) {
    if (filePathAndName.empty()) {
        return;
    }
    // Read and check the whole file before the registry is emptied, so that a damaged one
    // leaves everything as it was.
    const std::optional<std::shared_ptr<BinaryObject>> graph =
        ObjectGraph::ReadFile(filePathAndName);
    // A file whose root is another type casts to null and is then treated like a missing file.
    const auto snapshot = graph ? std::dynamic_pointer_cast<SaveData>(*graph) : nullptr;
    // The loop below uses one index for both lists, so 3 paths with 2 data entries would read past
    // the end.
    if (snapshot && snapshot->templatePathes.size() != snapshot->objSaveDatas.size()) {
        throw ObjectGraph::GraphError(
            "The snapshot '" + filePathAndName + "' cannot be loaded: it has " +
            std::to_string(snapshot->templatePathes.size()) + " template paths but " +
            std::to_string(snapshot->objSaveDatas.size()) +
            " dynamic objects. Nothing was changed.");
    }
    // Copies register themselves through OnEnable, so the list must be emptied before the first
    // one is made.
    Registry(world).clear();
    if (!snapshot) {
        return;
    }
    for (std::size_t i = 0; i < snapshot->templatePathes.size(); ++i) {
        const Engine::Ref<Engine::GameObject> copy =
            CreateFromTemplate(world, snapshot->templatePathes[i]);
        if (!copy) {
            continue;
        }
        // The data may be null, as saved for an object that had no ISaveLoad.
        if (ISaveLoad* saveLoad = FirstSaveLoad(*copy)) {
            saveLoad->Load(snapshot->objSaveDatas[i]);
        }
    }
    // With 5 static objects and 3 saved entries, the first 3 are restored and the others keep
    // their state; surplus entries are ignored.
    const std::size_t common = std::min(staticObjs.size(), snapshot->staticObjSaveDatas.size());
    for (std::size_t j = 0; j < common; ++j) {
        if (ISaveLoad* saveLoad = staticObjs[j].Get()) {
            saveLoad->Load(snapshot->staticObjSaveDatas[j]);
        }
    }
}

Engine::Ref<Engine::GameObject> SaveHandler::CreateFromTemplate(Engine::World& world,
                                                                const std::string& path) {
    const Engine::Ref<Engine::GameObject> found = world.GetResources().Find(path);
    if (!found) {
        world.GetLog().Error("Cannot find: '" + path + "' in Resources");
        return {};
    }
    Engine::GameObject& copy = world.Instantiate(*found);
    copy.SetName(found->Name());
    return copy;
}

}  // namespace Stowhold
