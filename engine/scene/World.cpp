/*
 * Runs the life of scene objects. Copies and built scenes are put together with hooks held back;
 * then RefreshSubtree works out what is active, runs the activation hooks and enters components in
 * the hook lists and the start queue. Step works through these in a fixed order: starts, physics
 * steps, UI, updates, scheduler, tweens and, last, destructions. Destroy only marks and queues, so
 * the pointers in the lists outlast the sweeps. A scene load deletes objects at once and is
 * therefore refused inside a step.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

// Members are built top down and destroyed bottom up: `audio` is handed `log`, so `log` has to
// stay above it.
struct World::Services {
    explicit Services(World& world) : scheduler(world), tweens(world), ui(world) {}

    Time time;
    Log log;
    Random random;
    Clock clock;
    Device device;
    Audio audio{log};
    Application application;
    Resources resources;
    Scheduler scheduler;
    Tweens tweens;
    UiSystem ui;
    // Gone first of the services, after every object.
    std::vector<std::pair<const std::type_info*, std::unique_ptr<WorldExtension>>> extensions;
};

struct World::SceneRegistry {
    struct PendingLoad {
        std::string name;
        std::shared_ptr<bool> done;
    };

    std::map<std::string, SceneBuilder, std::less<>> scenes;
    std::vector<PendingLoad> pendingLoads;
};

namespace {

// The world made last; its destructor puts back the one that was active before it.
World* gActiveWorld = nullptr;

// While alive, objects made or changed get no hooks; they catch up when the hold ends.
class HookHold {
public:
    // A count instead of a flag, since holds nest: a scene builder that instantiates something
    // opens a second hold, and hooks stay off until the outer one ends too.
    explicit HookHold(int& counter) : _counter(counter) { ++_counter; }
    ~HookHold() { --_counter; }
    HookHold(const HookHold&) = delete;
    HookHold& operator=(const HookHold&) = delete;

private:
    int& _counter;
};

// Originals of a copied tree and their copies, as pairs sorted by original once the copy is made:
// a template of a few hundred objects is copied often during play, and a hash node for each of
// them cost more than the copy itself.
class TreeMap final : public CopyContext {
public:
    using Pair = std::pair<Object*, Object*>;

    // Fills `pairs`, emptied first: a list kept from an earlier copy.
    explicit TreeMap(std::vector<Pair> pairs) : _pairs(std::move(pairs)) { _pairs.clear(); }

    // What is not part of the copied tree comes back unchanged, so a reference out of the tree
    // leads to the same object as before. The search relies on the order Seal makes.
    Object* Map(Object* original) const override {
        const auto found =
            std::lower_bound(_pairs.begin(), _pairs.end(), original,
                             [](const Pair& pair, const Object* key) { return pair.first < key; });
        return found != _pairs.end() && found->first == original ? found->second : original;
    }
    void Add(const Object& original, Object& copy) {
        _pairs.emplace_back(const_cast<Object*>(&original), &copy);
    }
    void Reserve(std::size_t count) { _pairs.reserve(count); }
    // Once every pair is in, before the first Map.
    void Seal() {
        std::sort(_pairs.begin(), _pairs.end(),
                  [](const Pair& a, const Pair& b) { return a.first < b.first; });
    }
    std::vector<Pair> Release() { return std::move(_pairs); }

private:
    std::vector<Pair> _pairs;
};

struct TreeCount {
    std::size_t objects = 0;
    std::size_t components = 0;
};

TreeCount CountTree(const GameObject& root) {
    TreeCount count;
    root.VisitTree(true, [&count](const GameObject& object) {
        ++count.objects;
        count.components += object.Components().size();
        return true;
    });
    return count;
}

}  // namespace

// ---- Hook lists ------------------------------------------------------------------------------

void World::HookList::Add(Component& component) {
    // `slot` names the component's own field for this list; with the index kept there, Remove
    // needs no search.
    component.*slot = static_cast<int>(entries.size());
    entries.push_back(&component);
}

void World::HookList::Remove(Component& component) {
    // A negative slot means the component is not listed, so DisableComponent can call this for all
    // three lists.
    const int at = component.*slot;
    if (at < 0) {
        return;
    }
    // Blanked, not erased: a sweep may be going over `entries` by index, and erasing would shift
    // later components so that one is skipped.
    entries[static_cast<std::size_t>(at)] = nullptr;
    component.*slot = -1;
    ++holes;
}

void World::HookList::Compact() {
    if (holes == 0) {
        return;
    }
    // Moves entries, so it belongs before a sweep and not inside one: [A, null, C] becomes [A, C]
    // and C's slot goes from 2 to 1.
    std::erase(entries, nullptr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i]->*slot = static_cast<int>(i);
    }
    holes = 0;
}

// ---- Life ------------------------------------------------------------------------------------

World::World()
    : _services(std::make_unique<Services>(*this)),
      _physics(std::make_unique<PhysicsWorld>(*this)),
      _registry(std::make_unique<SceneRegistry>()),
      _previousActive(gActiveWorld) {
    gActiveWorld = this;
}

World::~World() {
    // Components hear OnDisable and OnDestroy as on a quitting application, then everything goes.
    const auto roots = _sceneRoots;
    for (GameObject* root : roots) {
        DestroyNow(*root);
    }
    const auto templates = _templateRoots;
    for (GameObject* root : templates) {
        DestroyNow(*root);
    }
    _objects.clear();
    _services->tweens.Clear();
    _services->scheduler.Clear();
    if (gActiveWorld == this) {
        gActiveWorld = _previousActive;
    }
}

// ---- Services --------------------------------------------------------------------------------

Time& World::GetTime() {
    return _services->time;
}
const Time& World::GetTime() const {
    return _services->time;
}
Scheduler& World::GetScheduler() {
    return _services->scheduler;
}
Tweens& World::GetTweens() {
    return _services->tweens;
}
Log& World::GetLog() {
    return _services->log;
}
Random& World::GetRandom() {
    return _services->random;
}
Clock& World::GetClock() {
    return _services->clock;
}
Device& World::GetDevice() {
    return _services->device;
}
Audio& World::GetAudio() {
    return _services->audio;
}
Application& World::GetApplication() {
    return _services->application;
}
Resources& World::GetResources() {
    return _services->resources;
}
UiSystem& World::GetUi() {
    return _services->ui;
}

WorldExtension* World::FindExtension(const std::type_info& type) const {
    for (const auto& [kind, extension] : _services->extensions) {
        if (*kind == type) {
            return extension.get();
        }
    }
    return nullptr;
}

// The returned reference stays valid as more are added, because growth moves the pointers and not
// the extensions. An earlier one of the same type is not looked for, and FindExtension would go on
// returning that one.
WorldExtension& World::AddExtension(const std::type_info& type,
                                    std::unique_ptr<WorldExtension> extension) {
    _services->extensions.emplace_back(&type, std::move(extension));
    return *_services->extensions.back().second;
}

World& World::Active() {
    if (!gActiveWorld) {
        throw EngineError("no world is running");
    }
    return *gActiveWorld;
}

bool World::HasActive() {
    return gActiveWorld != nullptr;
}

// ---- Objects ---------------------------------------------------------------------------------

GameObject& World::Store(std::unique_ptr<GameObject> object) {
    // Each object knows its place in `_objects`, which lets DestroyTree remove it without a
    // search. Growth of the list moves only the owning pointers, so references to objects hold.
    object->_storageIndex = _objects.size();
    _objects.push_back(std::move(object));
    return *_objects.back();
}

// Templates have a root list of their own, which keeps them out of scene searches and scene loads.
void World::AddRoot(GameObject& object) {
    (object.IsTemplate() ? _templateRoots : _sceneRoots).push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    std::erase(object.IsTemplate() ? _templateRoots : _sceneRoots, &object);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    const bool isTemplate = parent && parent->GetGameObject().IsTemplate();
    GameObject& object = Store(std::make_unique<GameObject>(*this, std::move(name), isTemplate));
    if (parent) {
        object._transform._parent = parent;
        parent->_children.push_back(&object._transform);
    } else {
        AddRoot(object);
    }
    object._transform.Touch();
    // The active flag starts as true; under an inactive parent this turns it off.
    RefreshSubtree(object);
    return object;
}

// Needs no RefreshSubtree: the root's active flag already starts as true, and no hook is to run on
// a template.
GameObject& World::CreateTemplate(std::string name) {
    GameObject& object = Store(std::make_unique<GameObject>(*this, std::move(name), true));
    AddRoot(object);
    return object;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    GameObject& copy = CopyTree(original, parent);
    RefreshSubtree(copy);
    return copy;
}

// Copies in two passes: first the objects with fresh components, then the fields, which may refer
// to any of them. The copy comes back linked, but its activation is not worked out and no hook has
// run, so callers have to finish with RefreshSubtree.
GameObject& World::CopyTree(const GameObject& original, Transform* parent) {
    const Transform& from = original.GetTransform();
    GameObject* copy = nullptr;
    {
        const HookHold hold(_holdHooks);
        const bool isTemplate = parent && parent->GetGameObject().IsTemplate();
        const TreeCount count = CountTree(original);
        // The lists of the last copy are taken over, so that copies of a size allocate none; a
        // copy made meanwhile (there is none: no hook runs here) would make lists of its own.
        TreeMap map(std::exchange(_copyMap, {}));
        // Two pairs per object, itself and its transform, and one per component: 3 objects with 4
        // components make 10.
        map.Reserve(2 * count.objects + count.components);

        // Objects and fresh components first, so that every reference into the tree has a target.
        std::vector<std::pair<const Component*, Component*>> pairs = std::exchange(_copyPairs, {});
        pairs.clear();
        pairs.reserve(count.components);
        const auto copyObject = [&](const auto& self, const GameObject& source,
                                    Transform* under) -> GameObject& {
            GameObject& made =
                Store(std::make_unique<GameObject>(*this, source.Name(), isTemplate));
            made._activeSelf = source._activeSelf;
            made._layer = source._layer;
            made._transform._localPosition = source._transform._localPosition;
            made._transform._localRotation = source._transform._localRotation;
            made._transform._localScale = source._transform._localScale;
            if (under) {
                made._transform._parent = under;
                under->_children.push_back(&made._transform);
            }
            map.Add(source, made);
            map.Add(source._transform, made._transform);
            made._components.reserve(source._components.size());
            made._transform._children.reserve(source._transform._children.size());
            for (const auto& component : source._components) {
                std::unique_ptr<Component> fresh = component->Description().Create();
                if (!fresh) {
                    throw EngineError("cannot copy '" + source.Name() +
                                      "': " + component->Description().FullName() + " is abstract");
                }
                map.Add(*component, *fresh);
                pairs.emplace_back(component.get(), fresh.get());
                made.Attach(std::move(fresh));
            }
            for (const Transform* child : source._transform._children) {
                self(self, child->GetGameObject(), &made._transform);
            }
            return made;
        };
        // The copied root gets no parent yet. If `parent` lies inside the original, linking now
        // would add the copy to the very children being walked.
        copy = &copyObject(copyObject, original, nullptr);
        copy->SetName(original.Name() + "(Clone)");
        map.Seal();
        for (const auto& [source, made] : pairs) {
            source->Description().CopyFields(*source, *made, map);
        }
        _copyMap = map.Release();
        _copyPairs = std::move(pairs);

        if (parent) {
            copy->_transform._parent = parent;
            parent->_children.push_back(&copy->_transform);
        } else {
            AddRoot(*copy);
        }
        copy->_transform._localPosition = from._localPosition;
        copy->_transform._localRotation = from._localRotation;
        // The root's new stamp is enough for the whole copy, as a transform goes by the highest
        // stamp on its way up.
        copy->_transform.Touch();
    }
    return *copy;
}

GameObject& World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    // Placed before any of its hooks run.
    GameObject& copy = CopyTree(original, parent);
    // Done after the link to `parent`, because both values are in world space and are converted
    // through it. The scale stays the original's local one.
    copy._transform.SetPositionAndRotation(position, rotation);
    RefreshSubtree(copy);
    return copy;
}

Object* World::Counterpart(const Component& original, GameObject& copy) const {
    const auto& components = original.GetGameObject().Components();
    // The copy holds its components in the original's order, so the index finds the partner.
    // `copy` has to be the copy of the component's own object, not of one above it.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &original) {
            return copy.Components().at(i).get();
        }
    }
    throw EngineError("copied component not found on '" + copy.Name() + "'");
}

void World::Destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // A handle, so that an object gone before the delay is over is passed by.
        Ref<GameObject> target(object);
        _services->scheduler.RunLater(delay, [this, target] {
            if (GameObject* alive = target.Get()) {
                Destroy(*alive);
            }
        });
        return;
    }
    // A second call does nothing, nor does one on a child of a marked object, which goes with its
    // ancestor.
    if (object._destroying) {
        return;
    }
    MarkDestroying(object);
    _destroyQueue.emplace_back(object);
}

// Takes the subtree out of play without running its OnDisable or OnDestroy, which wait for
// DestroyNow; until then the sweeps skip marked objects. Inactive objects are marked too.
void World::MarkDestroying(GameObject& root) {
    root.VisitTree(true, [this](const GameObject& visited) {
        auto& object = const_cast<GameObject&>(visited);
        object._destroying = true;
        for (const auto& component : object._components) {
            _services->scheduler.CancelAllInvokes(*component);
            _services->scheduler.StopSequences(*component);
        }
        return true;
    });
    _services->tweens.KillUnder(root);
    _physics->ForgetTree(root);
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object._transform._parent || object.IsTemplate()) {
        throw EngineError("only scene roots survive scene loads; '" + object.Name() +
                          "' is not one");
    }
    object._survivesSceneLoad = true;
}

void* World::FindInScene(detail::ComponentCast cast, bool includeInactive) const {
    for (const GameObject* root : _sceneRoots) {
        if (void* found = root->FindComponentInChildren(cast, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<void*> World::FindAllInScene(detail::ComponentCast cast, bool includeInactive) const {
    std::vector<void*> found;
    for (const GameObject* root : _sceneRoots) {
        for (void* match : root->FindComponentsInChildren(cast, includeInactive)) {
            found.push_back(match);
        }
    }
    return found;
}

GameObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : _sceneRoots) {
        // Roots may share a name: when this one is inactive or gives no active match, the next is
        // tried. For "Menu/Play" the root is Menu, and Play is looked up under it.
        if (root->Name() != rootName || !root->ActiveInHierarchy()) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        Transform* found = root->GetTransform().Find(path.substr(slash + 1));
        if (found && found->GetGameObject().ActiveInHierarchy()) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

// ---- Activation ------------------------------------------------------------------------------

bool World::HoldsHooks(const GameObject& object) const {
    return object._isTemplate || _holdHooks > 0;
}

// Brings the activation of an object and its descendants up to date, parents before children,
// since a child's state depends on its parent's result. Components already in the right state are
// passed over, so a repeated call does not run their hooks twice.
void World::RefreshSubtree(GameObject& object) {
    const Transform* parent = object._transform._parent;
    const bool active = object._activeSelf && (!parent || parent->_owner->_activeInHierarchy);
    object._activeInHierarchy = active;
    if (!HoldsHooks(object) && !object._destroying) {
        // Hooks may change the tree: index afresh and stop as soon as the object turns.
        for (std::size_t i = 0; i < object._components.size(); ++i) {
            // A hook may have switched the object the other way; going on with the old state would
            // set the remaining components wrongly.
            if (object._activeInHierarchy != active) {
                break;
            }
            Component& component = *object._components[i];
            if (active) {
                EnableComponent(component);
            } else {
                DisableComponent(component);
            }
        }
    }
    const auto& children = object._transform._children;
    if (children.empty()) {
        return;
    }
    // All levels share one stack, each with its own range: with 4 entries on it and 3 children,
    // this level walks 4 to 6 and nested ones push from 7. It goes by index because a push can
    // move the storage.
    const std::size_t begin = _refreshStack.size();
    _refreshStack.insert(_refreshStack.end(), children.begin(), children.end());
    const std::size_t end = _refreshStack.size();
    struct Pop {
        std::vector<Transform*>& stack;
        std::size_t to;
        ~Pop() { stack.resize(to); }
    } pop{_refreshStack, begin};
    for (std::size_t i = begin; i < end; ++i) {
        Transform* child = _refreshStack[i];
        // A hook may have moved the child elsewhere, where SetParent has refreshed it.
        if (child->_parent == &object._transform) {
            RefreshSubtree(*child->_owner);
        }
    }
}

void World::EnableComponent(Component& component) {
    if (component._enabled) {
        return;
    }
    GameObject& object = *component._gameObject;
    if (!component._awoken) {
        // Set first, so Awake runs once even if it causes another pass over this component.
        component._awoken = true;
        Guard(&component, "Awake", [&] { component.Awake(); });
        // Awake may have switched off or destroyed its own object; then the component stays
        // disabled and OnEnable is not called.
        if (!object._activeInHierarchy || object._destroying) {
            return;
        }
    }
    // Set before OnEnable: if that hook deactivates the object, DisableComponent has to find the
    // component enabled to undo these steps.
    component._enabled = true;
    const TypeDescription& type = component.Description();
    if (type.HasUpdate()) {
        _updaters.Add(component);
    }
    if (type.HasFixedUpdate()) {
        _fixedUpdaters.Add(component);
    }
    if (type.HasGui()) {
        _guiDrawers.Add(component);
    }
    // Switched off and on again before its first frame, a component is still queued only once.
    if (!component._started && !component._startQueued) {
        component._startQueued = true;
        _startQueue.emplace_back(component);
    }
    Guard(&component, "OnEnable", [&] { component.OnEnable(); });
}

void World::DisableComponent(Component& component) {
    if (!component._enabled) {
        return;
    }
    component._enabled = false;
    _updaters.Remove(component);
    _fixedUpdaters.Remove(component);
    _guiDrawers.Remove(component);
    // Sequences end with the activation; pending invokes are left alone here and cancelled in
    // MarkDestroying.
    _services->scheduler.StopSequences(component);
    Guard(&component, "OnDisable", [&] { component.OnDisable(); });
}

// ---- Scenes ----------------------------------------------------------------------------------

void World::LoadScene(const SceneBuilder& builder, std::string name) {
    // Loading deletes the old objects at once, and a sweep of the step may still hold pointers to
    // them.
    if (_stepping) {
        throw EngineError("a scene cannot be loaded during a frame step");
    }
    const auto roots = _sceneRoots;
    for (GameObject* root : roots) {
        if (!root->_survivesSceneLoad) {
            DestroyNow(*root);
        }
    }
    _sceneName = std::move(name);
    {
        // The whole scene exists before its first Awake, so hooks can look up objects built after
        // their own.
        const HookHold hold(_holdHooks);
        builder(*this);
    }
    const auto built = _sceneRoots;
    // Goes over a copy, since hooks may add or remove roots. Survivors of the last scene are in it
    // too; their enabled components are passed over.
    for (GameObject* root : built) {
        RefreshSubtree(*root);
    }
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    _registry->scenes.insert_or_assign(std::move(name), std::move(builder));
}

void World::LoadScene(std::string_view name) {
    const auto found = _registry->scenes.find(name);
    if (found == _registry->scenes.end()) {
        throw EngineError("no scene is registered as '" + std::string(name) + "'");
    }
    // A copy, because the builder may register a scene under this name again and replace the
    // stored function while it runs.
    const SceneBuilder builder = found->second;
    LoadScene(builder, std::string(name));
}

std::shared_ptr<const bool> World::LoadSceneAsync(std::string_view name) {
    if (_registry->scenes.find(name) == _registry->scenes.end()) {
        throw EngineError("no scene is registered as '" + std::string(name) + "'");
    }
    auto done = std::make_shared<bool>(false);
    _registry->pendingLoads.push_back({std::string(name), done});
    return done;
}

// ---- Frame step ------------------------------------------------------------------------------

void World::Step(float dt) {
    // An inner step would advance the clocks and compact lists that the outer one is walking.
    if (_stepping) {
        throw EngineError("World::Step called from inside a frame step");
    }
    // Background loads finish between frames, where no sweep is under way.
    for (const SceneRegistry::PendingLoad& load : std::exchange(_registry->pendingLoads, {})) {
        LoadScene(load.name);
        *load.done = true;
    }
    _stepping = true;
    Time& time = _services->time;
    time._unscaledDeltaTime = dt;
    time._unscaledTime += dt;
    // The cap comes before the scale and leaves the unscaled clock alone. A frame of 0.02, if
    // below the cap, at time scale 0.5 adds 0.01 here and 0.02 there. For a given scale it also
    // bounds how many physics steps one frame can ask for.
    time._deltaTime = std::min(dt, Time::kMaximumDeltaTime) * time._timeScale;
    time._frameTime += time._deltaTime;
    time._now = time._frameTime;
    ++time._frameCount;

    // Starts come first, so that what was enabled before this frame has started when the sweeps
    // reach it; destructions come last, when no sweep holds a pointer any more.
    RunStarts();
    RunPhysicsSteps();
    _services->ui.Dispatch();
    RunUpdates();
    _services->scheduler.RunDue();
    _services->tweens.RunFrame();
    RunDestructions();
    _stepping = false;
}

void World::RunStarts() {
    // Taken as a whole: what Start hooks enable goes into the new queue and starts next frame.
    const auto queue = std::exchange(_startQueue, {});
    for (const Ref<Component>& entry : queue) {
        Component* component = entry.Get();
        if (!component) {
            continue;
        }
        // Cleared even when Start is skipped below; otherwise enabling the component later could
        // not queue it again.
        component->_startQueued = false;
        // One disabled before its first frame starts when it is enabled again.
        if (component->_started || !component->_enabled || component->_gameObject->_destroying) {
            continue;
        }
        component->_started = true;
        Guard(component, "Start", [component] { component->Start(); });
    }
}

void World::RunPhysicsSteps() {
    Time& time = _services->time;
    time._fixedDeltaTime = _physics->Settings().step;
    const double fixed = time._fixedDeltaTime;
    const float frameDelta = time._deltaTime;
    // Fixed time catches up in whole steps: with a step of 0.02 and frame time at 0.05 it runs at
    // 0.02 and 0.04, and the remaining 0.01 waits for a later frame. The 1e-9 admits a step that
    // rounding in the sums would put just too late. The loop ends only if the step is above zero.
    while (time._fixedTime + fixed <= time._frameTime + 1e-9) {
        time._fixedTime += fixed;
        time._now = time._fixedTime;
        time._deltaTime = time._fixedDeltaTime;

        _physics->Prepare();
        _fixedUpdaters.Compact();
        // Components enabled during the sweep are appended past `count` and wait for the next one;
        // those disabled meanwhile read as null.
        const std::size_t count = _fixedUpdaters.entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = _fixedUpdaters.entries[i];
            if (component && component->_started && !component->_gameObject->_destroying) {
                Guard(component, "FixedUpdate", [component] { component->FixedUpdate(); });
            }
        }
        _services->tweens.RunPhysicsStep();
        _physics->Step(time._fixedDeltaTime);
    }
    time._deltaTime = frameDelta;
    time._now = time._frameTime;
}

void World::RunUpdates() {
    _updaters.Compact();
    const std::size_t count = _updaters.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _updaters.entries[i];
        // One not yet started was enabled during this frame; its Start comes first, in the next.
        if (component && component->_started && !component->_gameObject->_destroying) {
            Guard(component, "Update", [component] { component->Update(); });
        }
    }
}

void World::RunGui(Gui& gui) {
    _guiDrawers.Compact();
    const std::size_t count = _guiDrawers.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _guiDrawers.entries[i];
        if (component && component->_started && !component->_gameObject->_destroying) {
            Guard(component, "OnGUI", [component, &gui] { component->OnGUI(gui); });
        }
    }
}

// Collects handles before calling any hook, because hooks may add, move, disable or destroy
// objects during the walk. Each entry is tested again just before its call.
template <class Hook>
void World::ForEachLiveComponent(Hook&& hook) {
    std::vector<Ref<Component>> live;
    for (GameObject* root : _sceneRoots) {
        root->VisitTree(false, [&live](const GameObject& object) {
            for (const auto& component : object.Components()) {
                if (component->_enabled) {
                    live.emplace_back(component.get());
                }
            }
            return true;
        });
    }
    for (const Ref<Component>& entry : live) {
        Component* component = entry.Get();
        if (component && component->_enabled && !component->_gameObject->_destroying) {
            hook(*component);
        }
    }
}

void World::Quit() {
    _services->application._quitRequested = true;
    ForEachLiveComponent([this](Component& component) {
        Guard(&component, "OnApplicationQuit", [&component] { component.OnApplicationQuit(); });
    });
}

void World::SetFocus(bool focused) {
    // Hooks run on a change alone, and after the flag is set, so they read the new value.
    if (_services->application._focused == focused) {
        return;
    }
    _services->application._focused = focused;
    ForEachLiveComponent([this, focused](Component& component) {
        Guard(&component, "OnApplicationFocus",
              [&component, focused] { component.OnApplicationFocus(focused); });
    });
}

void World::ReportError(const Component* component, std::string_view entry, std::string_view what) {
    std::string message(entry);
    // A failing Update of a type named Mover reads "Update of Mover on 'Cube' failed: " and the
    // cause. Without a component, the entry alone is named.
    if (component) {
        message += " of " + component->Description().FullName() + " on '" + component->Name() + "'";
    }
    message += " failed: ";
    message += what;
    _services->log.Error(message);
}

// ---- Destruction -----------------------------------------------------------------------------

void World::RunDestructions() {
    // OnDestroy may destroy more objects; they land in a new queue and still go this frame. An
    // entry may be dead by now, having gone with an ancestor.
    while (!_destroyQueue.empty()) {
        const auto queue = std::exchange(_destroyQueue, {});
        for (const Ref<GameObject>& entry : queue) {
            if (GameObject* object = entry.Get()) {
                DestroyNow(*object);
            }
        }
    }
}

void World::DestroyNow(GameObject& root) {
    // Marks again even after Destroy, for children attached since and for roots that a scene load
    // brings here directly.
    MarkDestroying(root);
    // Deactivation first, then destruction, each over the whole subtree.
    root.VisitTree(true, [this](const GameObject& object) {
        for (const auto& component : object._components) {
            DisableComponent(*component);
        }
        return true;
    });
    root.VisitTree(true, [this](const GameObject& object) {
        for (const auto& component : object._components) {
            // A component that never had Awake gets no OnDestroy either.
            if (component->_awoken) {
                Component* dying = component.get();
                Guard(dying, "OnDestroy", [dying] { dying->OnDestroy(); });
            }
        }
        return true;
    });
    // Unlinked only after the hooks, which can still reach the parent and the whole subtree.
    if (Transform* parent = root._transform._parent) {
        parent->RemoveChild(root._transform);
        root._transform._parent = nullptr;
    } else {
        RemoveRoot(root);
    }
    DestroyTree(root);
}

// Frees children before their parent. They are not unlinked one by one, as `_children` is being
// walked and goes with its owner.
void World::DestroyTree(GameObject& object) {
    // No hook runs from here on, so the list of children stays as it is.
    for (Transform* child : object._transform._children) {
        DestroyTree(*child->_owner);
    }
    // Swap the last stored object into this one's place.
    const std::size_t index = object._storageIndex;
    // With objects at 0, 1 and 2, removing 0 puts the one at 2 in its place, gives it index 0 and
    // shortens the list to two. When the last one goes, nothing is moved.
    std::unique_ptr<GameObject> dying = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_storageIndex = index;
    }
    _objects.pop_back();
    // The object dies last, when the list and its indices agree again.
    dying.reset();
}

}  // namespace Engine
