#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/TouchingPairs.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"

namespace Engine {

using detail::FromBullet;
using detail::PhysicsEntry;
using detail::ToBullet;
using Kind = PhysicsEntry::Kind;

namespace {

// Contact points closer than this count as touching; Bullet keeps points a little apart for a
// step or two after the real overlap ends.
constexpr btScalar kTouchDistance = btScalar(0.001);
// The broadphase sorts bounds within this many metres of the origin on each axis; farther out
// objects still collide, only less cheaply.
constexpr btScalar kBroadphaseExtent = 512;

PhysicsEntry* EntryOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

// The two colliders' ids, the lower first.
std::uint64_t PairKeyOf(const btCollisionObject& a, const btCollisionObject& b) {
    return PairKey(static_cast<std::uint32_t>(a.getUserIndex3()),
                   static_cast<std::uint32_t>(b.getUserIndex3()));
}

// Whether a pair of objects may touch, from the rules copied onto them before the step. Their
// layers need no test: the broadphase pairs only layers that touch.
bool Allowed(const btCollisionObject& a, const btCollisionObject& b) {
    const int first = a.getUserIndex();
    const int second = b.getUserIndex();
    if (!(first & second & PhysicsEntry::kCollides)) {
        return false;
    }
    const int body = a.getUserIndex2();
    if (body != 0 && body == b.getUserIndex2()) {
        return false;  // parts of one body never touch each other
    }
    if ((first | second) & PhysicsEntry::kTrigger) {
        return ((first | second) & PhysicsEntry::kHasBody) != 0;
    }
    return ((first | second) & PhysicsEntry::kDynamic) != 0;
}

int DepthOf(const GameObject& object) {
    int depth = 0;
    for (const Transform* at = object.GetTransform().Parent(); at; at = at->Parent()) {
        ++depth;
    }
    return depth;
}

Rigidbody* AsBody(Component& component) {
    return static_cast<Rigidbody*>(detail::CastTo<Rigidbody>(component));
}

Collider* AsCollider(Component& component) {
    return static_cast<Collider*>(detail::CastTo<Collider>(component));
}

// Whether the object has a body or a collider: entries are made of nothing else.
bool HoldsPhysics(const GameObject& object) {
    return std::any_of(
        object.Components().begin(), object.Components().end(),
        [](const auto& component) { return AsBody(*component) || AsCollider(*component); });
}

bool IsLive(const Component& component) {
    const GameObject& object = component.GetGameObject();
    return object.ActiveInHierarchy() && !object.IsTemplate() && !object.IsBeingDestroyed();
}

// The Bullet placement of an entry: its object's placement moved to the shape's centre, so that
// no compound shape is needed for an off-centre collider.
btTransform PoseOf(const Transform& transform, const Vector3& center, const Vector3& scale) {
    const Quaternion rotation = transform.Rotation();
    return btTransform(ToBullet(rotation),
                       ToBullet(transform.Position() + rotation * (center * scale)));
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(
                ToBullet(glm::max(shape.size * 0.5f, Vector3(1e-3f))));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, 1e-3f));
        case ColliderShape::Kind::Capsule: {
            const float radius = std::max(shape.radius, 1e-3f);
            return std::make_unique<btCapsuleShape>(radius,
                                                    std::max(shape.height - 2.0f * radius, 0.0f));
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

}  // namespace

// ---- Bullet plumbing -------------------------------------------------------------------------

struct PhysicsWorld::Report {
    enum class What { TriggerEnter, TriggerExit, CollisionEnter } what;
    Ref<Collider> a;
    Ref<Collider> b;
    Vector3 point{0.0f};
    Vector3 relativeVelocity{0.0f};
    // How much the two overlap, and how far apart their centres are: entries are told the
    // deepest first.
    float overlap = 0.0f;
    float distance = 0.0f;
};

struct PhysicsWorld::Impl {
    // Bullet's default filters drop pairs of two static or kinematic objects, so a kinematic
    // trigger never sees a static panel; every pair is decided here instead, each step.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld& owner)
            : btCollisionDispatcher(configuration), _owner(owner) {}

        // Sensed pairs are left out of Bullet's own tests.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return Allowed(*a, *b) && !Sensed(*a, *b);
        }
        bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsResponse(a, b) && Allowed(*a, *b);
        }

        // Called once for each pair whose bounds overlap, inside the step: a sensed pair is
        // tested here, the others by Bullet.
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
            const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!Allowed(a, b)) {
                return;
            }
            if (Sensed(a, b)) {
                static_cast<Dispatcher&>(dispatcher)._owner.Sense(a, b, pair);
                return;
            }
            defaultNearCallback(pair, dispatcher, info);
        }

    private:
        PhysicsWorld& _owner;
    };

    // Bullet's table of pairs whose bounds overlap. A sensed pair keeps whether it touched when it
    // was last tested on itself, in the pair's spare field, which Bullet sets to 0 when it makes a
    // pair, hands back when it takes one out, and otherwise leaves alone: a step tests every
    // pair, and only those whose answer changed reach the table of touching pairs. A pair that
    // goes while it touches (its bounds parted, or one side left or was made anew) is handed to
    // that table as it stood, and there ends with an exit unless a pair of the same two
    // colliders takes it up again.
    class PairCache final : public btHashedOverlappingPairCache {
    public:
        explicit PairCache(Impl& impl) : _impl(impl) {}

        // Bullet hands back the spare field of the pair it took out.
        void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                    btDispatcher* dispatcher) override {
            void* const touched =
                btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
            if (touched) {
                _impl.KeepSensed(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                 *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
            }
            return touched;
        }

    private:
        Impl& _impl;
    };

    // Two colliders that began to touch in this step, or to touch the other way. The colliders
    // are alive: a collider leaves every pair when it is switched off, deactivated or
    // destroyed, before it can go.
    struct Pair {
        std::uint64_t key = 0;
        bool trigger = false;
        Collider* a = nullptr;
        Collider* b = nullptr;
        const btCollisionObject* objectA = nullptr;  // this step's only
        const btCollisionObject* objectB = nullptr;
        Vector3 point{0.0f};
        Vector3 relativeVelocity{0.0f};
        // Of a pair that touched the other way in the last step: its sides then, when that was as
        // a trigger pair, whose exit is told before this entry.
        Collider* exitA = nullptr;
        Collider* exitB = nullptr;

        bool operator<(const Pair& other) const { return key < other.key; }
    };

    static Report EntryReport(const Pair& pair);

    // A trigger pair of two spheres or a sphere and a box, as the reach of units and kings
    // makes in crowds: it only needs to know whether the two touch, which is tested here at a
    // fraction of the cost of Bullet's contact manifolds.
    static bool Sensed(const btCollisionObject& a, const btCollisionObject& b) {
        const int first = a.getUserIndex();
        const int second = b.getUserIndex();
        constexpr int simple = PhysicsEntry::kSphere | PhysicsEntry::kBox;
        return ((first | second) & PhysicsEntry::kTrigger) &&
               ((first | second) & PhysicsEntry::kSphere) && (first & simple) && (second & simple);
    }
    static void OrderReports(std::vector<Report>& reports);
    // Bullet's pools of contact manifolds and pair algorithms are written through when they are
    // made: at its default of 4,096 of each, some 4.4 MB, which took a good part of every start.
    // A level's scene holds a few dozen pairs; what a crowd needs beyond the pools comes from
    // the heap, as it did beyond the default.
    static btDefaultCollisionConstructionInfo SmallPools() {
        constexpr int kPooled = 256;
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kPooled;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kPooled;
        return info;
    }

    explicit Impl(PhysicsWorld& owner)
        : dispatcher(&configuration, owner),
          pairCache(*this),
          broadphase(btVector3(-kBroadphaseExtent, -kBroadphaseExtent, -kBroadphaseExtent),
                     btVector3(kBroadphaseExtent, kBroadphaseExtent, kBroadphaseExtent),
                     static_cast<unsigned short>(PhysicsWorld::kMaxObjects + 1), &pairCache, true),
          dynamics(&dispatcher, &broadphase, &solver, &configuration) {
        dispatcher.setNearCallback(&Dispatcher::NearCallback);
        sphereBoxSwapped.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &sphereBoxSwapped);
    }

    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBoxSwapped;

    btDefaultCollisionConfiguration configuration{SmallPools()};
    Dispatcher dispatcher;
    PairCache pairCache;  // the broadphase's, made before it and gone after it
    // Sorted axes rather than a tree of bounds: in a crowd most objects move a little each
    // step, and the sort only follows what moved, where the tree searches again for each one.
    // Casts go through every object, which is cheap at the counts a scene holds.
    btAxisSweep3 broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;

    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    // The entries of each object that has any. Only live objects are keys: an object's entries
    // are taken down before it can die, so an address is never met again here.
    std::unordered_map<const GameObject*, std::vector<PhysicsEntry*>> byObject;
    std::size_t goneEntries = 0;  // taken down, still in `entries` until the next compaction
    // Colliders that left the simulation since the last step: their pairs end without an exit.
    std::unordered_set<std::uint32_t> forgotten;
    std::vector<Ref<GameObject>> dirty;
    std::vector<Collider*> building;  // an object's colliders as its entries are made
    detail::TouchingPairs touching;
    // This step's changes: pairs that began to touch (or to touch the other way), and pairs
    // that parted; kept between steps for their capacity.
    std::vector<Pair> began;
    std::vector<detail::TouchingPairs::Pair> parted;
    std::vector<detail::TouchingPairs::Pair> sensedParted;  // found by the sensed pairs' tests
    // Notes a pair found touching in this step; `found` makes what an entry report needs.
    template <class Found>
    void Touch(const btCollisionObject& objectA, const btCollisionObject& objectB, Found&& found);
    // A sensed pair that began to touch, or that stopped, in this step.
    void SensedEnters(const btCollisionObject& objectA, const btCollisionObject& objectB);
    void SensedParts(const btCollisionObject& objectA, const btCollisionObject& objectB);
    // A sensed pair that touched, handed to the table as it goes.
    void KeepSensed(const btCollisionObject& objectA, const btCollisionObject& objectB);
    std::vector<Report> reports;
    std::vector<Report> delivering;  // the reports whose callbacks are running
    std::uint32_t nextColliderId = 0;
    std::uint32_t nextBodyId = 0;
    std::uint64_t nextEntrySerial = 0;
    std::uint64_t pushedEpoch = ~std::uint64_t{0};
    bool depthOrderValid = true;
};

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _impl(std::make_unique<Impl>(*this)) {
    _layerMasks.fill(kAllLayers);
    _impl->dynamics.setGravity(ToBullet(_gravity));
    _impl->dynamics.getSolverInfo().m_numIterations = _settings.solverIterations;
    // Only what moves has its bounds worked out again: static and sleeping objects keep theirs,
    // and whatever the game moves is woken (or, if static, has its bounds updated) here.
    _impl->dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    Compact();
    // The newest first: the sorted axes move what leaves past everything after it.
    for (auto entry = _impl->entries.rbegin(); entry != _impl->entries.rend(); ++entry) {
        _impl->dynamics.removeCollisionObject((*entry)->bullet.get());
    }
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    if (!(settings.step > 0.0f) || settings.solverIterations < 1) {
        throw EngineError("a physics step must be longer than 0 s, with at least one solver pass");
    }
    _settings = settings;
    _impl->dynamics.getSolverInfo().m_numIterations = settings.solverIterations;
    Compact();
    for (const auto& entry : _impl->entries) {
        if (entry->kind == Kind::Static) {
            entry->bullet->setFriction(settings.friction);
            entry->bullet->setRestitution(settings.restitution);
        }
    }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _impl->dynamics.setGravity(ToBullet(gravity));
    Compact();
    for (const auto& entry : _impl->entries) {
        if (entry->kind == Kind::Dynamic && entry->body) {
            ApplyGravity(*entry->body);
        }
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        return false;
    }
    return (_layerMasks[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        throw EngineError("physics layers run from 0 to " + std::to_string(kLayerCount - 1));
    }
    auto set = [collide](LayerMask& mask, int layer) {
        mask = collide ? (mask | (1u << layer)) : (mask & ~(1u << layer));
    };
    set(_layerMasks[static_cast<std::size_t>(a)], b);
    set(_layerMasks[static_cast<std::size_t>(b)], a);
    // The broadphase filters with the masks objects joined under: join again.
    Compact();
    for (const auto& entry : _impl->entries) {
        _impl->dynamics.removeRigidBody(entry->Rigid());
        AddToBroadphase(*entry, entry->Rigid());
    }
}

void PhysicsWorld::SetPairRules(PhysicsEntry& entry) {
    const int shape = entry.shape->getShapeType();
    int bits = 0;
    bits |= entry.collider ? PhysicsEntry::kCollides : 0;
    bits |= entry.collider && entry.collider->IsTrigger() ? PhysicsEntry::kTrigger : 0;
    bits |= entry.IsDynamic() ? PhysicsEntry::kDynamic : 0;
    bits |= entry.HasBody() ? PhysicsEntry::kHasBody : 0;
    bits |= shape == SPHERE_SHAPE_PROXYTYPE ? PhysicsEntry::kSphere : 0;
    bits |= shape == BOX_SHAPE_PROXYTYPE ? PhysicsEntry::kBox : 0;
    Rigidbody* body = entry.body.Get();
    if (body && body->_physicsId == 0) {
        body->_physicsId = ++_impl->nextBodyId;
    }
    btCollisionObject& object = *entry.bullet;
    object.setUserIndex(bits);
    object.setUserIndex2(body ? static_cast<int>(body->_physicsId) : 0);
    object.setUserIndex3(entry.collider ? static_cast<int>(entry.collider->_physicsId) : 0);
}

namespace {

// Whether two spheres touch, as Bullet's own test for two spheres decides it.
bool SpheresTouch(const btCollisionObject& a, const btCollisionObject& b) {
    const auto& first = static_cast<const btSphereShape&>(*a.getCollisionShape());
    const auto& second = static_cast<const btSphereShape&>(*b.getCollisionShape());
    const btScalar length =
        (a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin()).length();
    return length - (first.getRadius() + second.getRadius()) <= kTouchDistance;
}

// Whether a sphere touches a box, as Bullet's own test for the two decides it: the box's
// corners are rounded by its margin.
bool SphereTouchesBox(const btCollisionObject& sphere, const btCollisionObject& box) {
    const auto& ball = static_cast<const btSphereShape&>(*sphere.getCollisionShape());
    const auto& cuboid = static_cast<const btBoxShape&>(*box.getCollisionShape());
    const btVector3 centre =
        box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    const btVector3& half = cuboid.getHalfExtentsWithoutMargin();
    btVector3 closest = centre;
    closest.setMax(-half);
    closest.setMin(half);
    const btScalar reach = ball.getRadius() + cuboid.getMargin() + kTouchDistance;
    return (centre - closest).length2() <= reach * reach;
}

}  // namespace

void PhysicsWorld::Sense(const btCollisionObject& objectA, const btCollisionObject& objectB,
                         btBroadphasePair& pair) {
    const bool sphereA = objectA.getUserIndex() & PhysicsEntry::kSphere;
    const bool sphereB = objectB.getUserIndex() & PhysicsEntry::kSphere;
    const bool touch = sphereA && sphereB ? SpheresTouch(objectA, objectB)
                       : sphereA          ? SphereTouchesBox(objectA, objectB)
                                          : SphereTouchesBox(objectB, objectA);
    const bool touched = pair.m_internalInfo1 != nullptr;
    if (touch == touched) {
        return;
    }
    pair.m_internalInfo1 = touch ? this : nullptr;  // any address will do
    if (touch) {
        _impl->SensedEnters(objectA, objectB);
    } else {
        _impl->SensedParts(objectA, objectB);
    }
}

void PhysicsWorld::Impl::SensedEnters(const btCollisionObject& objectA,
                                      const btCollisionObject& objectB) {
    // A pair of the same two colliders that touched in the last step, and went, carries on.
    detail::TouchingPairs::Pair previous;
    const auto mark = touching.Take(PairKeyOf(objectA, objectB), true, &previous);
    if (mark == detail::TouchingPairs::Mark::Continued) {
        return;
    }
    Pair pair;
    pair.key = PairKeyOf(objectA, objectB);
    pair.trigger = true;
    pair.a = EntryOf(&objectA)->collider;
    pair.b = EntryOf(&objectB)->collider;
    pair.objectA = &objectA;
    pair.objectB = &objectB;
    began.push_back(pair);
}

void PhysicsWorld::Impl::SensedParts(const btCollisionObject& objectA,
                                     const btCollisionObject& objectB) {
    detail::TouchingPairs::Pair pair;
    pair.key = PairKeyOf(objectA, objectB);
    pair.a = EntryOf(&objectA)->collider;
    pair.b = EntryOf(&objectB)->collider;
    pair.trigger = true;
    sensedParted.push_back(pair);
}

void PhysicsWorld::Impl::KeepSensed(const btCollisionObject& objectA,
                                    const btCollisionObject& objectB) {
    touching.Keep(PairKeyOf(objectA, objectB), EntryOf(&objectA)->collider,
                  EntryOf(&objectB)->collider, true);
}

template <class Found>
void PhysicsWorld::Impl::Touch(const btCollisionObject& objectA, const btCollisionObject& objectB,
                               Found&& found) {
    const bool trigger =
        ((objectA.getUserIndex() | objectB.getUserIndex()) & PhysicsEntry::kTrigger) != 0;
    Collider* a = EntryOf(&objectA)->collider;
    Collider* b = EntryOf(&objectB)->collider;
    const std::uint64_t key = PairKeyOf(objectA, objectB);
    detail::TouchingPairs::Pair previous;
    const auto mark = touching.Touch(key, a, b, trigger, &previous);
    if (mark == detail::TouchingPairs::Mark::Continued) {
        return;
    }
    Pair pair;
    pair.key = key;
    pair.trigger = trigger;
    pair.a = a;
    pair.b = b;
    pair.objectA = &objectA;
    pair.objectB = &objectB;
    if (mark == detail::TouchingPairs::Mark::Changed && previous.trigger) {
        pair.exitA = previous.a;
        pair.exitB = previous.b;
    }
    found(pair);
    began.push_back(pair);
}

btDiscreteDynamicsWorld& detail::BulletWorldOf(PhysicsWorld& physics) {
    return physics._impl->dynamics;
}

// ---- Registration ----------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider._physicsId == 0) {
        collider._physicsId = ++_impl->nextColliderId;
    }
    MarkDirty(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    for (PhysicsEntry* entry : EntriesOf(collider.GetGameObject())) {
        if (entry->collider == &collider) {
            TakeDown(*entry);
            break;
        }
    }
    // A collider that stops touching by being switched off reports no exit.
    _impl->forgotten.insert(collider._physicsId);
    MarkDirty(collider);
}

std::vector<PhysicsEntry*> PhysicsWorld::EntriesOf(const GameObject& object) const {
    const auto found = _impl->byObject.find(&object);
    return found == _impl->byObject.end() ? std::vector<PhysicsEntry*>{} : found->second;
}

void PhysicsWorld::MarkDirty(Collider& collider) {
    _impl->dirty.emplace_back(collider.GetGameObject());
}

void PhysicsWorld::MarkTreeDirty(GameObject& root) {
    // An object with neither a body nor a collider has no entries to build again: most objects
    // of a unit or a block that comes are parts of its model.
    root.VisitTree(false, [this](const GameObject& object) {
        if (HoldsPhysics(object)) {
            _impl->dirty.emplace_back(const_cast<GameObject*>(&object));
        }
        return true;
    });
}

void PhysicsWorld::DropBody(Rigidbody& body) {
    for (PhysicsEntry* entry : EntriesOf(body.GetGameObject())) {
        if (entry->body.Get() == &body && entry->ownsBody) {
            TakeDown(*entry);
        }
    }
    MarkTreeDirty(body.GetGameObject());
}

void PhysicsWorld::ForgetTree(GameObject& root) {
    root.VisitTree(true, [this](const GameObject& object) {
        for (PhysicsEntry* entry : EntriesOf(object)) {
            if (entry->collider) {
                _impl->forgotten.insert(entry->collider->_physicsId);
            }
            TakeDown(*entry);
        }
        return true;
    });
}

void PhysicsWorld::TakeDown(PhysicsEntry& entry) {
    if (entry.ownsBody && entry.body) {
        // The body keeps its motion for when it is simulated again.
        Rigidbody& body = *entry.body;
        body._velocity = body.Velocity();
        body._angularVelocity = body.AngularVelocity();
        body._entry = nullptr;
    }
    entry.gone = true;
    ++_impl->goneEntries;
    const auto found = _impl->byObject.find(entry.owner);
    std::erase(found->second, &entry);
    if (found->second.empty()) {
        _impl->byObject.erase(found);
    }
}

void PhysicsWorld::Compact() {
    if (_impl->goneEntries == 0) {
        return;
    }
    // The newest first: the sorted axes move what leaves past everything after it, and what was
    // added last mostly lies last. Erasing keeps the order of the rest, parents before children.
    for (auto entry = _impl->entries.rbegin(); entry != _impl->entries.rend(); ++entry) {
        if ((*entry)->gone) {
            _impl->dynamics.removeCollisionObject((*entry)->bullet.get());
        }
    }
    std::erase_if(_impl->entries, [](const auto& entry) { return entry->gone; });
    _impl->goneEntries = 0;
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->entries.size() - _impl->goneEntries;
}

// ---- Building Bullet objects -----------------------------------------------------------------

void PhysicsWorld::Flush() {
    if (_impl->dirty.empty()) {
        return;
    }
    // Each object once, in the order it was marked: the simulation must not depend on where in
    // memory objects happen to lie, or runs with one seed would differ. A request for an object
    // that has died is dropped before any comparison: an object made since may live at the same
    // address, and must not be taken for it. Two live objects never share one.
    auto marked = std::exchange(_impl->dirty, {});
    std::vector<GameObject*> dirty;
    dirty.reserve(marked.size());
    std::unordered_set<const GameObject*> seen;
    for (const Ref<GameObject>& reference : marked) {
        GameObject* object = reference.Get();
        if (object && seen.insert(object).second) {
            dirty.push_back(object);
        }
    }

    for (GameObject* object : dirty) {
        // Take the object's entries down, keeping the motion of its body, and build them anew.
        for (PhysicsEntry* entry : EntriesOf(*object)) {
            TakeDown(*entry);
        }
        if (object->ActiveInHierarchy() && !object->IsTemplate() && !object->IsBeingDestroyed()) {
            BuildEntries(*object);
        }
    }
    Compact();
    _impl->depthOrderValid = false;
}

void PhysicsWorld::BuildEntries(GameObject& object) {
    // The components are walked in place, without a list of each kind: every object of a tree
    // that comes or goes passes through here, most of them without a body or a collider.
    Rigidbody* ownBody = nullptr;
    std::vector<Collider*>& colliders = _impl->building;
    colliders.clear();
    for (const auto& component : object.Components()) {
        if (Rigidbody* body = AsBody(*component)) {
            if (!ownBody && IsLive(*body) && body->IsActiveAndEnabled()) {
                ownBody = body;
            }
        } else if (Collider* collider = AsCollider(*component)) {
            if (collider->IsActiveAndEnabled() && collider->Enabled()) {
                colliders.push_back(collider);
            }
        }
    }
    if (!ownBody && colliders.empty()) {
        return;
    }

    Rigidbody* followed = nullptr;
    if (!ownBody) {
        for (const Transform* at = object.GetTransform().Parent(); at && !followed;
             at = at->Parent()) {
            for (const auto& component : at->GetGameObject().Components()) {
                Rigidbody* body = AsBody(*component);
                if (body && body->IsActiveAndEnabled()) {
                    followed = body;
                    break;
                }
            }
        }
    }

    std::size_t first = 0;
    if (ownBody) {
        AddEntry(object, colliders.empty() ? nullptr : colliders.front(), Ref<Rigidbody>(ownBody),
                 true);
        first = 1;
    }
    const Ref<Rigidbody> moving(ownBody ? ownBody : followed);
    for (std::size_t i = first; i < colliders.size(); ++i) {
        AddEntry(object, colliders[i], moving, false);
    }
}

void PhysicsWorld::AddEntry(GameObject& object, Collider* collider, const Ref<Rigidbody>& body,
                            bool ownsBody) {
    if (BodyCount() >= kMaxObjects) {
        _world.GetLog().Error("physics holds at most " + std::to_string(kMaxObjects) +
                              " bodies and colliders: '" + object.Name() + "' is left out");
        return;
    }
    auto entry = std::make_unique<PhysicsEntry>();
    entry->object = Ref<GameObject>(object);
    entry->collider = collider;
    entry->body = body;
    entry->ownsBody = ownsBody;
    entry->depth = DepthOf(object);
    entry->kind = !body                 ? Kind::Static
                  : !ownsBody           ? Kind::Follower
                  : body->IsKinematic() ? Kind::Kinematic
                                        : Kind::Dynamic;

    const Transform& transform = object.GetTransform();
    if (collider) {
        const ColliderShape shape = collider->Shape();
        entry->shape = MakeShape(shape);
        entry->center = shape.center;
    } else {
        // A body without a collider still moves; it touches nothing.
        entry->shape = std::make_unique<btSphereShape>(0.05f);
    }
    btCollisionShape* shape = entry->shape.get();
    entry->appliedScale = transform.LossyScale();
    shape->setLocalScaling(ToBullet(glm::abs(entry->appliedScale)));
    entry->layer = object.Layer();

    const btTransform pose = PoseOf(transform, entry->center, entry->appliedScale);
    const bool dynamic = entry->kind == Kind::Dynamic;
    const btScalar mass = dynamic ? std::max(body->Mass(), 1e-3f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        shape->calculateLocalInertia(mass, inertia);
    }
    // No motion state: placements are read from and written to the body itself, and Bullet
    // would otherwise work out an interpolated placement for each moving body every step that
    // nobody reads.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = body ? body->_friction : _settings.friction;
    info.m_restitution = body ? body->_restitution : _settings.restitution;
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setUserPointer(entry.get());

    int flags = rigid->getCollisionFlags();
    if (entry->kind == Kind::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    } else if (!dynamic) {
        // A kinematic body that stays put falls asleep as Bullet's own bodies do, and leaves
        // the step's work; it is woken whenever the game moves it.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (!collider || collider->IsTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    rigid->setCollisionFlags(flags);

    // Every object joins with an explicit group and mask: its layer's bit, and the layers it may
    // touch, so that the broadphase never pairs layers that do not touch. The rest of the
    // decision is the dispatcher's, each step.
    AddToBroadphase(*entry, rigid.get());
    if (dynamic) {
        Rigidbody& owner = *body;
        rigid->setDamping(owner._drag, owner._angularDrag);
        if (owner.FreezeRotation()) {
            rigid->setAngularFactor(btVector3(0, 0, 0));
        }
        const bool gravity = owner.UseGravity() && owner._gravitySuspended == 0;
        rigid->setGravity(gravity ? ToBullet(_gravity) : btVector3(0, 0, 0));
        rigid->setLinearVelocity(ToBullet(owner._velocity));
        rigid->setAngularVelocity(owner.FreezeRotation() ? btVector3(0, 0, 0)
                                                         : ToBullet(owner._angularVelocity));
        if (owner._pendingForce != Vector3(0.0f)) {
            rigid->applyCentralForce(ToBullet(owner._pendingForce));
        }
        if (owner._pendingTorque != Vector3(0.0f)) {
            rigid->applyTorque(ToBullet(owner._pendingTorque));
        }
        owner._pendingForce = Vector3(0.0f);
        owner._pendingTorque = Vector3(0.0f);
    }
    if (ownsBody) {
        body->_entry = entry.get();
    }
    entry->bullet = std::move(rigid);
    SetPairRules(*entry);
    entry->syncedStamp = transform.Stamp();
    entry->serial = ++_impl->nextEntrySerial;
    entry->owner = &object;
    _impl->byObject[&object].push_back(entry.get());
    _impl->entries.push_back(std::move(entry));
}

// ---- Stepping --------------------------------------------------------------------------------

void PhysicsWorld::AddToBroadphase(PhysicsEntry& entry, btRigidBody* rigid) {
    const int group = static_cast<int>(LayerMask{1} << entry.layer);
    const int mask = static_cast<int>(_layerMasks[static_cast<std::size_t>(entry.layer)]);
    _impl->dynamics.addRigidBody(rigid, group, mask);
}

void PhysicsWorld::PushPlacements(bool forQuery) {
    Compact();
    const std::uint64_t epoch = _world.TransformEpoch();
    if (epoch == _impl->pushedEpoch && _impl->dirty.empty()) {
        return;
    }
    for (const auto& entry : _impl->entries) {
        GameObject* object = entry->object.Get();
        if (!object) {
            continue;
        }
        if (object->Layer() != entry->layer) {
            // Moved to another layer: join the broadphase again under it.
            entry->layer = object->Layer();
            _impl->dynamics.removeRigidBody(entry->Rigid());
            AddToBroadphase(*entry, entry->Rigid());
        }
        const Transform& transform = object->GetTransform();
        const std::uint64_t stamp = transform.Stamp();
        if (stamp == entry->syncedStamp) {
            continue;
        }
        entry->syncedStamp = stamp;
        btRigidBody* rigid = entry->Rigid();
        const Vector3 scale = transform.LossyScale();
        const bool rescaled = scale != entry->appliedScale;
        if (rescaled) {
            entry->appliedScale = scale;
            rigid->getCollisionShape()->setLocalScaling(ToBullet(glm::abs(scale)));
        }
        const btTransform pose = PoseOf(transform, entry->center, scale);
        if (!rescaled && entry->kind != Kind::Static && pose == rigid->getWorldTransform()) {
            continue;  // set again where it already was: nothing to hand over, nobody to wake
        }
        if (entry->kind != Kind::Kinematic && entry->kind != Kind::Follower) {
            // A dynamic body moved by the game (or a static collider moved) is placed anew; a
            // kinematic one keeps where it was, which its velocity for the step is taken from.
            rigid->setInterpolationWorldTransform(pose);
        }
        rigid->activate(true);  // a kinematic body wakes only when told to
        rigid->setWorldTransform(pose);
        // The step brings the bounds of moving objects up to date itself; a static collider
        // that moved, or a query between steps, needs them now.
        if (forQuery || entry->kind == Kind::Static) {
            _impl->dynamics.updateSingleAabb(rigid);
        }
    }
    _impl->pushedEpoch = _world.TransformEpoch();
}

void PhysicsWorld::WriteBack() {
    Compact();
    auto& entries = _impl->entries;
    if (!_impl->depthOrderValid) {
        // Parents before children, so that a child's local placement is taken against its
        // parent's new one.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a->depth < b->depth; });
        _impl->depthOrderValid = true;
    }
    for (const auto& entry : entries) {
        GameObject* object = entry->object.Get();
        if (entry->kind != Kind::Dynamic || !object) {
            continue;
        }
        const btTransform& pose = entry->Rigid()->getWorldTransform();
        const Quaternion rotation = FromBullet(pose.getRotation());
        const Vector3 centre = rotation * (entry->center * entry->appliedScale);
        Transform& transform = object->GetTransform();
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()) - centre, rotation);
        // Our own write is not the game's move: remember it as synced. No body written later
        // is above this one, so its stamp stays what it is now.
        entry->syncedStamp = transform.Stamp();
    }
}

void PhysicsWorld::Step(float dt) {
    Flush();
    Compact();
    PushPlacements(false);
    // Pairs of colliders that left the simulation since the last step end without a word: those
    // colliders may be gone, and only the ids of such pairs are read.
    if (!_impl->forgotten.empty()) {
        _impl->touching.Forget(_impl->forgotten);
        _impl->forgotten.clear();
    }
    _impl->touching.BeginStep();
    _impl->began.clear();
    _impl->sensedParted.clear();
    SkipStillGyroscopes();
    if (_clock) {
        const double started = _clock();
        _impl->dynamics.stepSimulation(dt, 0);
        _simulationSeconds += _clock() - started;
    } else {
        _impl->dynamics.stepSimulation(dt, 0);
    }
    ++_stepCount;
    // The placements written back move the colliders that follow these bodies: the next push
    // must see them. Their bounds wait for the next step, or for a query.
    WriteBack();
    _aabbsBehind = true;
    ReportContacts();
}

// A body that does not turn has no gyroscopic impulse: Bullet would work out a zero for it.
// Bodies whose rotation is frozen, units among them, never turn.
void PhysicsWorld::SkipStillGyroscopes() {
    for (const auto& entry : _impl->entries) {
        if (entry->kind != Kind::Dynamic) {
            continue;
        }
        btRigidBody& rigid = *entry->Rigid();
        const bool still = rigid.getAngularVelocity() == btVector3(0, 0, 0);
        const int flags = rigid.getFlags();
        rigid.setFlags(still ? flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                             : flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
}

void PhysicsWorld::ReportContacts() {
    btDispatcher& dispatcher = *_impl->dynamics.getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject& objectA = *manifold->getBody0();
        const btCollisionObject& objectB = *manifold->getBody1();
        if (!Allowed(objectA, objectB)) {
            continue;
        }
        int closest = -1;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btScalar distance = manifold->getContactPoint(p).getDistance();
            if (distance <= kTouchDistance &&
                (closest < 0 || distance < manifold->getContactPoint(closest).getDistance())) {
                closest = p;
            }
        }
        if (closest < 0) {
            continue;
        }
        _impl->Touch(objectA, objectB, [&](Impl::Pair& pair) {
            pair.point = FromBullet(manifold->getContactPoint(closest).getPositionWorldOnA());
            pair.relativeVelocity = FromBullet(EntryOf(&objectA)->Rigid()->getLinearVelocity() -
                                               EntryOf(&objectB)->Rigid()->getLinearVelocity());
        });
    }
    auto& parted = _impl->parted;
    _impl->touching.EndStep(parted);
    parted.insert(parted.end(), _impl->sensedParted.begin(), _impl->sensedParted.end());

    // Exits first, by key, then entries by key, ordered as they are told: the step's changes
    // alone are sorted, a few where the crowd holds thousands of pairs.
    auto& began = _impl->began;
    std::sort(began.begin(), began.end());
    std::sort(parted.begin(), parted.end(),
              [](const auto& first, const auto& second) { return first.key < second.key; });
    auto& reports = _impl->reports;
    reports.clear();
    auto changed = began.begin();
    for (const auto& pair : parted) {
        for (; changed != began.end() && changed->key < pair.key; ++changed) {
            if (changed->exitA) {
                reports.push_back({Report::What::TriggerExit, Ref<Collider>(changed->exitA),
                                   Ref<Collider>(changed->exitB)});
            }
        }
        if (pair.trigger) {
            reports.push_back(
                {Report::What::TriggerExit, Ref<Collider>(pair.a), Ref<Collider>(pair.b)});
        }
    }
    for (; changed != began.end(); ++changed) {
        if (changed->exitA) {
            reports.push_back({Report::What::TriggerExit, Ref<Collider>(changed->exitA),
                               Ref<Collider>(changed->exitB)});
        }
    }
    for (const Impl::Pair& pair : began) {
        reports.push_back(Impl::EntryReport(pair));
    }
    Impl::OrderReports(reports);

    // Delivered from a copy of their own, by index: whatever the callbacks do to the world,
    // the list they are walked from stays as it was.
    auto& delivered = _impl->delivering;
    std::swap(delivered, reports);
    for (std::size_t i = 0; i < delivered.size(); ++i) {
        Deliver(delivered[i]);
    }
    delivered.clear();
}

namespace {

// The world bounds of an object's shape where it stands now.
void BoundsOf(const btCollisionObject& object, btVector3& min, btVector3& max) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
}

}  // namespace

PhysicsWorld::Report PhysicsWorld::Impl::EntryReport(const Pair& pair) {
    Report report{pair.trigger ? Report::What::TriggerEnter : Report::What::CollisionEnter,
                  Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair.point, pair.relativeVelocity};
    btVector3 minA, maxA, minB, maxB;
    BoundsOf(*pair.objectA, minA, maxA);
    BoundsOf(*pair.objectB, minB, maxB);
    btVector3 low = minA;
    low.setMax(minB);
    btVector3 high = maxA;
    high.setMin(maxB);
    const btVector3 extent = high - low;
    report.overlap =
        static_cast<float>(std::max(extent.x(), btScalar(0)) * std::max(extent.y(), btScalar(0)) *
                           std::max(extent.z(), btScalar(0)));
    report.distance = static_cast<float>((pair.objectA->getWorldTransform().getOrigin() -
                                          pair.objectB->getWorldTransform().getOrigin())
                                             .length());
    return report;
}

// Exits first, as they were found; then entries, the deepest overlap first, and of two equally
// deep the nearer, so that an object that touched two others in one step hears first of the one
// it is most in, whichever of them was made first.
void PhysicsWorld::Impl::OrderReports(std::vector<Report>& reports) {
    const auto rank = [](const Report& a, const Report& b) {
        const bool exitA = a.what == Report::What::TriggerExit;
        const bool exitB = b.what == Report::What::TriggerExit;
        if (exitA != exitB) {
            return exitA;
        }
        if (exitA) {
            return false;
        }
        if (a.overlap != b.overlap) {
            return a.overlap > b.overlap;
        }
        return a.distance < b.distance;
    };
    std::stable_sort(reports.begin(), reports.end(), rank);
}

void PhysicsWorld::Deliver(const Report& report) {
    const auto live = [](const Ref<Collider>& side) {
        const Collider* collider = side.Get();
        return collider && !collider->GetGameObject().IsBeingDestroyed();
    };
    // Any callback may end either side, its own object included: once one side is on its way
    // out, the report is over for both.
    const auto tell = [this, &report, &live](const Ref<Collider>& self, const Ref<Collider>& other,
                                             bool first) {
        // By index, up to the components there were: a callback may add components (which
        // hear of the next contact), and none leaves before the end of the frame step.
        const GameObject& object = self->GetGameObject();
        const std::size_t count = object.Components().size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!live(self) || !live(other)) {
                return;
            }
            Component* component = object.Components()[i].get();
            if (!component->IsActiveAndEnabled()) {
                continue;
            }
            switch (report.what) {
                case Report::What::TriggerEnter:
                    _world.Guard(component, "OnTriggerEnter",
                                 [&] { component->OnTriggerEnter(*other); });
                    break;
                case Report::What::TriggerExit:
                    _world.Guard(component, "OnTriggerExit",
                                 [&] { component->OnTriggerExit(*other); });
                    break;
                case Report::What::CollisionEnter: {
                    Collision collision;
                    collision.collider = other;
                    collision.point = report.point;
                    collision.relativeVelocity =
                        first ? report.relativeVelocity : -report.relativeVelocity;
                    _world.Guard(component, "OnCollisionEnter",
                                 [&] { component->OnCollisionEnter(collision); });
                    break;
                }
            }
        }
    };
    if (live(report.a) && live(report.b)) {
        tell(report.a, report.b, true);
    }
    if (live(report.a) && live(report.b)) {
        tell(report.b, report.a, false);
    }
}

// ---- Queries ---------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Linecast(const Vector3& from, const Vector3& to,
                                                 LayerMask mask) {
    Flush();
    if (_aabbsBehind) {
        // Placements pushed for the last step left the bounds to the step: bring them up to
        // date for the query.
        _impl->dynamics.updateAabbs();
        _aabbsBehind = false;
    }
    PushPlacements(true);

    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        Closest(const btVector3& from, const btVector3& to, LayerMask mask)
            : ClosestRayResultCallback(from, to), layers(mask) {
            // The default cast against a convex shape misses a box when the line starts within
            // about its collision margin of a face; the GJK cast meets the face.
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const PhysicsEntry* entry =
                EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return entry && entry->collider &&
                   ((layers >> entry->collider->GetGameObject().Layer()) & 1u);
        }
        LayerMask layers;
    };
    if (from == to) {
        return std::nullopt;
    }
    Closest result(ToBullet(from), ToBullet(to), mask);
    _impl->dynamics.rayTest(ToBullet(from), ToBullet(to), result);
    if (!result.hasHit()) {
        return std::nullopt;
    }
    const PhysicsEntry* entry = EntryOf(result.m_collisionObject);
    RaycastHit hit;
    hit.collider = Ref<Collider>(entry->collider);
    hit.point = FromBullet(result.m_hitPointWorld);
    hit.normal = FromBullet(result.m_hitNormalWorld);
    hit.distance = glm::length(hit.point - from);
    return hit;
}

// ---- Jumps -----------------------------------------------------------------------------------

TweenHandle PhysicsWorld::Jump(Rigidbody& body, const Vector3& target, float power, int jumps,
                               float duration) {
    const Vector3 start = body.Position();
    const int count = std::max(jumps, 1);
    Rigidbody* driven = &body;
    ++body._gravitySuspended;
    ApplyGravity(body);
    World& world = _world;
    TweenHandle handle = world.GetTweens().Custom(
        body, body.GetGameObject(), TweenClock::Physics, duration,
        [driven, start, target, power, count, &world](float t) {
            const float phase = t * static_cast<float>(count);
            const float within = t >= 1.0f ? 1.0f : phase - std::floor(phase);
            const Vector3 goal = glm::mix(start, target, t) +
                                 Vector3(0.0f, power * 4.0f * within * (1.0f - within), 0.0f);
            if (driven->IsKinematic()) {
                driven->GetTransform().SetPosition(goal);
                return;
            }
            // Reach the goal by the end of this step: the simulation then meets whatever lies
            // on the way.
            driven->SetVelocity((goal - driven->Position()) / world.GetTime().FixedDeltaTime());
        });
    handle.OnEnd([this, driven](bool completed) {
        --driven->_gravitySuspended;
        ApplyGravity(*driven);
        if (!completed) {
            driven->SetVelocity(Vector3(0.0f));
        }
    });
    return handle;
}

void PhysicsWorld::ApplyGravity(Rigidbody& body) {
    if (body._entry && body._entry->kind == Kind::Dynamic) {
        const bool gravity = body.UseGravity() && body._gravitySuspended == 0;
        body._entry->Rigid()->setGravity(gravity ? ToBullet(_gravity) : btVector3(0, 0, 0));
        body._entry->Rigid()->activate(true);
    }
}

}  // namespace Engine
