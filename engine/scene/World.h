#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/WorldExtension.h"

namespace Engine {

// The services a world owns; a file that uses one includes its header.
class Application;
class Audio;
class Clock;
class Device;
class Gui;
class Log;
class PhysicsWorld;
class Random;
class Resources;
class Scheduler;
class Time;
class Tweens;
class UiSystem;

// Builds the objects of a scene. It runs with hooks held back; once it returns, every object of
// the scene becomes active at once (creation and activation hooks), as a loaded scene does.
using SceneBuilder = std::function<void(World&)>;

// Everything a running game has: the loaded scene, the stored templates, time, the timing
// facilities and the platform services. Components reach it through GetWorld().
//
// One world is the active one: the latest made that is still alive. Class-wide code with no
// component to ask (scene-unique components) reaches it through Active().
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The active world; an engine error when there is none.
    static World& Active();
    static bool HasActive();

    // ---- Objects -------------------------------------------------------------------------

    // A new scene object under `parent` (the scene root when null). Under a stored template it
    // becomes part of that template.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A new stored template, outside every scene.
    GameObject& CreateTemplate(std::string name);

    // Copies an object tree, live or stored: fresh components receive the original's template
    // fields as they are now, references into the tree are redirected to the copy. The first
    // form keeps the original's local placement under `parent`; the second places the copy at
    // a world position and rotation.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    // Copies the object tree of `original` and returns the copy's counterpart of it.
    template <class T>
    Ref<T> Instantiate(const T& original, const Vector3& position, const Quaternion& rotation,
                       Transform* parent = nullptr) {
        GameObject& copy = Instantiate(original.GetGameObject(), position, rotation, parent);
        return Ref<T>(static_cast<T*>(Counterpart(original, copy)));
    }
    template <class T>
    Ref<T> Instantiate(const T& original, Transform* parent = nullptr) {
        GameObject& copy = Instantiate(original.GetGameObject(), parent);
        return Ref<T>(static_cast<T*>(Counterpart(original, copy)));
    }

    // Destroys the object and everything under it at the end of the frame step, or after
    // `delay` seconds of game time. Without delay its delayed calls, sequences and tweens end
    // at once.
    void Destroy(GameObject& object, float delay = 0.0f);
    // Keeps the object (a root) alive when another scene is loaded.
    void DontDestroyOnLoad(GameObject& object);

    // ---- Searches ------------------------------------------------------------------------

    const std::vector<GameObject*>& Roots() const { return _sceneRoots; }

    // The first component of type T in the scene, in hierarchy order; without
    // `includeInactive`, components of inactive objects are passed over.
    template <class T>
    Ref<T> FindObjectOfType(bool includeInactive = false) const {
        return Ref<T>(static_cast<T*>(FindInScene(&detail::CastTo<T>, includeInactive)));
    }
    template <class T>
    std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const {
        return detail::RefsTo<T>(FindAllInScene(&detail::CastTo<T>, includeInactive));
    }
    // The active scene object at a path of names from a root ("Level/SaveableSceneObjs").
    GameObject* Find(std::string_view path) const;

    // ---- Scenes --------------------------------------------------------------------------

    // Builds a scene in place of the loaded one (whose objects are destroyed first, except those
    // kept with DontDestroyOnLoad). Not allowed during a frame step.
    void LoadScene(const SceneBuilder& builder, std::string name = "");
    void RegisterScene(std::string name, SceneBuilder builder);
    void LoadScene(std::string_view name);
    // Loads a registered scene in the background: it replaces the loaded scene at the start of
    // the next frame step, and the returned flag turns true then. An unknown name is an engine
    // error at once.
    std::shared_ptr<const bool> LoadSceneAsync(std::string_view name);
    const std::string& SceneName() const { return _sceneName; }

    // ---- Frame ---------------------------------------------------------------------------

    // Advances the world by one rendered frame of `dt` seconds of real time.
    void Step(float dt);
    // The immediate-mode interface pass; run after a frame step.
    void RunGui(Gui& gui);
    // Delivers the quit hooks and asks the application to end.
    void Quit();
    // Delivers the focus-change hooks when focus changes.
    void SetFocus(bool focused);

    // Runs one entry into game code (a hook, a delayed call, a sequence step, a callback),
    // logging an error it raises with the component's type and object name instead of letting
    // it escape: that one call is abandoned and the frame goes on.
    template <class Call>
    void Guard(const Component* component, std::string_view entry, Call&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            ReportError(component, entry, error.what());
        } catch (...) {
            ReportError(component, entry, "unknown error");
        }
    }
    void ReportError(const Component* component, std::string_view entry, std::string_view what);

    // ---- Services ------------------------------------------------------------------------

    Time& GetTime();
    const Time& GetTime() const;
    Scheduler& GetScheduler();
    Tweens& GetTweens();
    Log& GetLog();
    Random& GetRandom();
    Clock& GetClock();
    Device& GetDevice();
    Audio& GetAudio();
    Application& GetApplication();
    Resources& GetResources();
    UiSystem& GetUi();
    PhysicsWorld& GetPhysics() { return *_physics; }

    // The world's one T, a WorldExtension made from the world on first use.
    template <class T>
    T& Extension() {
        if (WorldExtension* found = FindExtension(typeid(T))) {
            return static_cast<T&>(*found);
        }
        return static_cast<T&>(AddExtension(typeid(T), std::make_unique<T>(*this)));
    }

    std::uint64_t NextTransformStamp() { return ++_transformStamp; }
    // Grows with every change of any placement.
    std::uint64_t TransformEpoch() const { return _transformStamp; }

private:
    friend class GameObject;
    friend class Transform;

    // A list of enabled components whose type has a given hook; removal leaves a hole that is
    // closed before the next sweep, so a sweep in progress never sees the list move.
    struct HookList {
        std::vector<Component*> entries;
        std::size_t holes = 0;
        int Component::*slot;

        void Add(Component& component);
        void Remove(Component& component);
        void Compact();
    };

    GameObject& Store(std::unique_ptr<GameObject> object);
    // The copy Instantiate makes, in place but with no hook run and its activity not yet
    // worked out: the caller refreshes it, once.
    GameObject& CopyTree(const GameObject& original, Transform* parent);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    Object* Counterpart(const Component& original, GameObject& copy) const;
    void* FindInScene(detail::ComponentCast cast, bool includeInactive) const;
    std::vector<void*> FindAllInScene(detail::ComponentCast cast, bool includeInactive) const;
    WorldExtension* FindExtension(const std::type_info& type) const;
    WorldExtension& AddExtension(const std::type_info& type,
                                 std::unique_ptr<WorldExtension> extension);

    bool HoldsHooks(const GameObject& object) const;
    // Brings hooks in line with the object's activity after a change of the subtree.
    void RefreshSubtree(GameObject& object);
    void ActivateSubtree(GameObject& object);
    void DeactivateSubtree(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);

    void RunStarts();
    void RunPhysicsSteps();
    void RunUpdates();
    void RunDestructions();
    void DestroyNow(GameObject& object);
    void DestroyTree(GameObject& object);
    void MarkDestroying(GameObject& object);
    template <class Hook>
    void ForEachLiveComponent(Hook&& hook);

    // Made first and gone last: everything else in the world may use them to its end.
    struct Services;
    std::unique_ptr<Services> _services;
    std::unique_ptr<PhysicsWorld> _physics;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _sceneRoots;
    std::vector<GameObject*> _templateRoots;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<GameObject>> _destroyQueue;
    // The children each RefreshSubtree under way walks, as they were when it reached them, one
    // run above the other: a walk copies its list here instead of allocating a list of its own.
    std::vector<Transform*> _refreshStack;
    // The lists an Instantiate fills, kept for the next one: a unit or a block is copied many
    // times a level, and lists of its size are large enough to make the allocator tidy up.
    std::vector<std::pair<Object*, Object*>> _copyMap;
    std::vector<std::pair<const Component*, Component*>> _copyPairs;
    HookList _updaters{{}, 0, &Component::_updateSlot};
    HookList _fixedUpdaters{{}, 0, &Component::_fixedSlot};
    HookList _guiDrawers{{}, 0, &Component::_guiSlot};

    // The registered scenes and the loads asked for in the background.
    struct SceneRegistry;
    std::unique_ptr<SceneRegistry> _registry;
    std::string _sceneName;
    int _holdHooks = 0;
    bool _stepping = false;
    std::uint64_t _transformStamp = 0;
    World* _previousActive = nullptr;
};

}  // namespace Engine
