/*
 * Saves and restores the sample scene from two buttons. Both directions hand SaveHandler the same
 * file path and a freshly collected list of the savable components under the static root. Loading
 * runs as a coroutine, because the snapshot has to wait until the scene's objects exist again. The
 * component keeps its own object alive across that load, so the coroutine can finish its work.
 */
#include "scenes/sample/CallSaveLoad.h"

#include <memory>

#include "engine/platform/Application.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Sequence.h"
#include "scenes/sample/SampleButtons.h"
#include "store/SaveHandler.h"

namespace Stowhold {

void CallSaveLoad::Describe(Engine::TypeBuilder<CallSaveLoad>& type) {
    type.Field("saveFilename", &CallSaveLoad::saveFilename);
}

void CallSaveLoad::Awake() {
    // When a reloaded scene brings a second copy, me still refers to the first, so the newcomer
    // destroys its object and leaves me unchanged.
    if (me && me.Get() != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    me = Engine::Ref<CallSaveLoad>(*this);
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void CallSaveLoad::Start() {
    SampleButton(*this, "SaveLoadTest/SaveButton").Bind<&CallSaveLoad::SaveScene>(*this);
    SampleButton(*this, "SaveLoadTest/LoadButton").Bind<&CallSaveLoad::LoadScene>(*this);
}

std::filesystem::path CallSaveLoad::SnapshotPath() const {
    return GetWorld().GetApplication().PersistentDataPath() / saveFilename;
}

std::vector<SaveLoadRef> CallSaveLoad::StaticObjects() const {
    std::vector<SaveLoadRef> found;
    const Engine::GameObject* root = GetWorld().Find(kStaticObjectsPath);
    if (!root) {
        return found;
    }
    for (const Engine::Ref<Engine::Component>& component :
         root->GetComponentsInChildren<Engine::Component>(true)) {
        if (SaveLoadRef savable = SaveLoadRef::Of(*component)) {
            found.push_back(std::move(savable));
        }
    }
    return found;
}

void CallSaveLoad::SaveScene() {
    SaveHandler::SaveScene(GetWorld(), SnapshotPath().string(), StaticObjects());
}

void CallSaveLoad::LoadScene() {
    StartCoroutine(CoLoadScene());
}

Engine::Sequence CallSaveLoad::CoLoadScene() {
    // The flag is polled once a frame. StaticObjects has to run after it turns true, so that the
    // list holds the new scene's components and not those being replaced.
    const std::shared_ptr<const bool> loaded = GetWorld().LoadSceneAsync(kSceneName);
    while (!*loaded) {
        co_await Engine::NextFrame();
    }
    SaveHandler::LoadScene(GetWorld(), SnapshotPath().string(), StaticObjects());
}

}  // namespace Stowhold
