#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Ref.h"
#include "engine/time/Tweens.h"

class btRigidBody;
class btDiscreteDynamicsWorld;
class btCollisionObject;
struct btBroadphasePair;

namespace Engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class World;
namespace detail {
struct PhysicsEntry;
// The Bullet world under a physics world, for benchmarks that compare against Bullet alone.
btDiscreteDynamicsWorld& BulletWorldOf(PhysicsWorld& physics);
}  // namespace detail
}  // namespace Engine

namespace Engine {

// Layer masks select layers by bit: layer n is bit 1 << n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr int kLayerCount = 32;

// How a physics world simulates.
struct PhysicsSettings {
    float step = 0.02f;         // game seconds one physics step advances
    int solverIterations = 10;  // passes of the contact solver each step, as Bullet has it
    // Of colliders without a rigid body; a body has its own.
    float friction = 0.6f;
    float restitution = 0.1f;
};

// The physics of a world, on Bullet. Bodies and colliders register themselves while active; the
// world steps them in fixed steps of game time and reports, after each step, trigger entries and
// exits (between a trigger and another collider when one of them has a rigid body, kinematic
// included) and collision entries (between two solid colliders when one of them has a
// non-kinematic body) to the components of each collider's own object.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& Settings() const { return _settings; }
    // The step takes effect from the next frame step, the rest at once; a step or a pass count
    // that is not positive is refused.
    void SetSettings(const PhysicsSettings& settings);

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    // Whether colliders on two layers touch; all pairs do unless told otherwise.
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);

    // The first collider the line from `from` to `to` meets on the layers of `mask`, trigger
    // volumes included; none when it meets nothing.
    std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to,
                                       LayerMask mask = kAllLayers);

    // Builds what changed since the last step, so that bodies made this frame exist for the
    // physics-step hooks.
    void Prepare() { Flush(); }

    // One physics step: hand placements to the simulation, simulate, write dynamic bodies back,
    // then report what touched.
    void Step(float dt);

    // Colliders under a root that is being destroyed leave the simulation at once.
    void ForgetTree(GameObject& root);

    // A jump of a rigid body, advanced in the physics step so that contacts along the way are
    // reported: a straight line to `target` plus a vertical offset that rises to `power` and
    // falls back, `jumps` times, over `duration` seconds of game time, linear. A dynamic body is
    // driven by its velocity (without gravity while it jumps) and keeps the last velocity when
    // the jump completes; a kill leaves it at rest where it is.
    TweenHandle Jump(Rigidbody& body, const Vector3& target, float power, int jumps,
                     float duration);

    // Bodies and colliders alive in the simulation, for tools and benchmarks; past the most it
    // can hold, more are left out with an error.
    std::size_t BodyCount() const;
    static constexpr std::size_t kMaxObjects = 16383;
    // Physics steps taken, and the time they spent inside the simulation itself, in seconds, by
    // the clock given for it: none by default, and a step reads no clock then.
    std::uint64_t StepCount() const { return _stepCount; }
    using Clock = double (*)();
    void TimeSimulation(Clock clock) { _clock = clock; }
    double SimulationSeconds() const { return _simulationSeconds; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend btDiscreteDynamicsWorld& detail::BulletWorldOf(PhysicsWorld& physics);
    struct Impl;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkDirty(Collider& collider);
    void MarkTreeDirty(GameObject& root);
    void DropBody(Rigidbody& body);
    // Takes an entry out of the simulation, its body keeping its motion; it leaves Bullet and the
    // entries at the next compaction, which every step, query and walk over the entries starts
    // with.
    void TakeDown(detail::PhysicsEntry& entry);
    void Compact();
    std::vector<detail::PhysicsEntry*> EntriesOf(const GameObject& object) const;
    void Flush();
    void BuildEntries(GameObject& object);
    void AddEntry(GameObject& object, Collider* collider, const Ref<Rigidbody>& body,
                  bool ownsBody);
    void ApplyGravity(Rigidbody& body);
    void AddToBroadphase(detail::PhysicsEntry& entry, btRigidBody* rigid);
    // Copies what the pair rules read onto the entry's Bullet object: whatever changes them
    // (a trigger, a kinematic switch, a body coming or going) makes the entry anew.
    void SetPairRules(detail::PhysicsEntry& entry);
    // Tests a sensed pair, and notes it when it began or stopped touching in this step.
    void Sense(const btCollisionObject& a, const btCollisionObject& b, btBroadphasePair& pair);
    void PushPlacements(bool forQuery);
    void SkipStillGyroscopes();
    void WriteBack();
    void ReportContacts();
    struct Report;
    void Deliver(const Report& report);

    World& _world;
    std::unique_ptr<Impl> _impl;
    PhysicsSettings _settings;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<LayerMask, kLayerCount> _layerMasks;
    std::uint64_t _stepCount = 0;
    double _simulationSeconds = 0.0;
    bool _aabbsBehind = false;
    Clock _clock = nullptr;
};

}  // namespace Engine
