#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "store/ISaveLoad.h"

namespace Stowhold {

// The sample's save and load controls. The first one made survives every scene load; a later
// one (a reloaded scene's) removes its own object at creation.
class CallSaveLoad : public Engine::Component {
    ENGINE_COMPONENT("Stowhold.CallSaveLoad", CallSaveLoad, Engine::Component)

public:
    static constexpr const char* kSceneName = "SampleSaveLoad";
    // Where the static objects live in the sample scene.
    static constexpr const char* kStaticObjectsPath = "Level/SaveableSceneObjs";

    // The one that survives scene loads.
    static inline Engine::Ref<CallSaveLoad> me;

    // Writes the snapshot of the scene's static objects and dynamic objects.
    void SaveScene();
    // Loads the sample scene afresh and, once it is in, restores the snapshot into it.
    void LoadScene();

    // The persistent data folder + "/" + the file name.
    std::filesystem::path SnapshotPath() const;
    // Every component implementing ISaveLoad on the active object at kStaticObjectsPath and all
    // its descendants, inactive ones included, in hierarchy order; none without that object.
    std::vector<SaveLoadRef> StaticObjects() const;

protected:
    void Awake() override;
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<CallSaveLoad>& type);

    Engine::Sequence CoLoadScene();

    std::string saveFilename = "MySavegame.bin";
};

}  // namespace Stowhold
