#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "store/BinaryObject.h"
#include "store/ISaveLoad.h"
#include "store/SnapshotTypes.h"

namespace Stowhold {

// Scene snapshots, and the mark of a dynamic object: a scene object made from a template during
// play, which registers itself while it is active and names the template it was copied from.
//
// Static objects are handed over by the caller as a list, matched by position between saving
// and loading; dynamic objects are made again from their templates on loading. Each world keeps
// its own registry of handlers.
class SaveHandler : public Engine::Component {
    ENGINE_COMPONENT("Stowhold.SaveHandler", SaveHandler, Engine::Component)

public:
    // The snapshot: one entry per static object and one per registered handler.
    class SaveData : public BinaryObject {
    public:
        // Entry j: the data of the j-th static object, or null.
        std::vector<std::shared_ptr<BinaryObject>> staticObjSaveDatas;
        // Entry i: the template path of the i-th registered handler, or the empty text.
        std::vector<std::string> templatePathes;
        // Entry i: the data of the i-th registered handler's object, or null. As long as
        // templatePathes in every snapshot this program writes.
        std::vector<std::shared_ptr<BinaryObject>> objSaveDatas;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(staticObjSaveDatas, templatePathes, objSaveDatas);
        }
    };

    // The registry of the world's active handlers, in the order they became active.
    static std::vector<Engine::Ref<SaveHandler>>& Registry(Engine::World& world);

    // The path in the template registry of the template this object was copied from. Set in
    // the template.
    std::string templatePath;

    // Writes a snapshot of the static objects and of every registered handler's object to the
    // file, replacing it; a file there that could not be loaded is moved aside first, and the
    // log says where. An empty path does nothing. A data type that is not registered, or a
    // failure to write, throws an engine error and leaves the old file as it was.
    static void SaveScene(Engine::World& world, const std::string& filePathAndName,
                          const std::vector<SaveLoadRef>& staticObjs);
    // Makes a copy of its template for each dynamic object of the snapshot, in registry order,
    // and gives each copy, then each static object (by position), its data back. Removes
    // nothing: load the scene afresh first. An empty path does nothing; a missing file or one
    // holding another graph restores nothing (the registry is emptied all the same). A damaged
    // file throws an engine error naming it, and changes nothing, the registry included.
    static void LoadScene(Engine::World& world, const std::string& filePathAndName,
                          const std::vector<SaveLoadRef>& staticObjs);

    // The snapshot of the static objects and the world's registered handlers.
    static std::shared_ptr<SaveData> CreateSaveData(Engine::World& world,
                                                    const std::vector<SaveLoadRef>& staticObjs);
    // A copy, named as the template, of the template at `path` in the template registry; an
    // empty handle, after logging "Cannot find: '<path>' in Resources", when there is none.
    static Engine::Ref<Engine::GameObject> CreateFromTemplate(Engine::World& world,
                                                              const std::string& path);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<SaveHandler>& type);

    // The first component of the object that implements ISaveLoad, or nullptr.
    static ISaveLoad* FirstSaveLoad(const Engine::GameObject& object);
};

}  // namespace Stowhold
