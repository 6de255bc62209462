#pragma once

// A bare Bullet world holding the same bodies as a physics world (same shapes, layers, pair rules,
// friction, restitution, solver passes and step) and replaying what the game did to them: the
// baseline that the frame benchmarks compare against. It is what a program written on Bullet
// alone would pay for the same scene.

#include <btBulletDynamicsCommon.h>

#include <time.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"

namespace Bench {

// Seconds of processor time this thread has had: on a machine shared with other work, the game's
// frame and the bare world's are both timed by what they cost, not by when they were let run.
inline double ThreadSeconds() {
#if defined(__EMSCRIPTEN__)
    // Compiled to WebAssembly and run under node, whose one thread runs the module: the process's
    // processor time (node's few helper threads count too), so that the web figures compare what
    // the frame costs in both builds.
    return EM_ASM_DOUBLE({
        const used = process.cpuUsage();
        return (used.user + used.system) / 1e6;
    });
#elif defined(CLOCK_THREAD_CPUTIME_ID)
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#else
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

class RawBullet {
public:
    explicit RawBullet(Engine::PhysicsWorld& game)
        : _gameWorld(Engine::detail::BulletWorldOf(game)),
          _dispatcher(&_configuration),
          _dynamics(&_dispatcher, &_broadphase, &_solver, &_configuration) {
        _dynamics.setGravity(_gameWorld.getGravity());
        _dynamics.getSolverInfo().m_numIterations = game.Settings().solverIterations;
    }

    ~RawBullet() {
        for (auto& [serial, record] : _records) {
            _dynamics.removeRigidBody(record.body.get());
        }
    }

    RawBullet(const RawBullet&) = delete;
    RawBullet& operator=(const RawBullet&) = delete;

    // Brings the bodies level with the game's after one of its frames: bodies the game made are
    // added, those it dropped removed, and its dynamic bodies' placements and speeds copied (the
    // game sets them as it plays). Not timed.
    void Sync() {
        ++_generation;
        const btCollisionObjectArray& objects = _gameWorld.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* source = objects[i];
            const auto* entry =
                static_cast<const Engine::detail::PhysicsEntry*>(source->getUserPointer());
            auto found = _records.find(entry->serial);
            if (found == _records.end()) {
                found = _records.emplace(entry->serial, Add(*source, *entry)).first;
            }
            Record& record = found->second;
            record.seen = _generation;
            record.source = source;
            if (record.dynamic) {
                btRigidBody& body = *record.body;
                const btRigidBody& from = *btRigidBody::upcast(source);
                body.setWorldTransform(from.getWorldTransform());
                body.setInterpolationWorldTransform(from.getWorldTransform());
                body.getMotionState()->setWorldTransform(from.getWorldTransform());
                body.setLinearVelocity(from.getLinearVelocity());
                body.setAngularVelocity(from.getAngularVelocity());
                body.setGravity(from.getGravity());
                body.setActivationState(from.getActivationState());
            }
        }
        for (auto it = _records.begin(); it != _records.end();) {
            if (it->second.seen != _generation) {
                // The game has freed its object and perhaps the shape this one shares: only the
                // world's own bookkeeping is touched on the way out.
                _dynamics.removeRigidBody(it->second.body.get());
                it = _records.erase(it);
            } else {
                ++it;
            }
        }
    }

    // One step as a program on Bullet alone takes it: kinematic placements handed over, the
    // step, dynamic placements read back, and the touching pairs found. Returns its seconds.
    double Step(float dt) {
        const double started = ThreadSeconds();
        for (auto& [serial, record] : _records) {
            if (record.kinematic) {
                record.body->getMotionState()->setWorldTransform(
                    record.source->getWorldTransform());
            }
        }
        _dynamics.stepSimulation(dt, 0);
        btTransform placed;
        for (auto& [serial, record] : _records) {
            if (record.dynamic) {
                record.body->getMotionState()->getWorldTransform(placed);
                _sink += placed.getOrigin().x();
            }
        }
        _touching = 0;
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                if (manifold->getContactPoint(p).getDistance() <= btScalar(0.001)) {
                    ++_touching;
                    break;
                }
            }
        }
        return ThreadSeconds() - started;
    }

    // Pairs whose bounds overlap, and pairs touching after the last step.
    int BroadphasePairs() const {
        return _broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    }
    int Touching() const { return _touching; }
    std::size_t Bodies() const { return _records.size(); }
    double Sink() const { return _sink; }

private:
    // The game's pair rules, as the game's own dispatcher applies them.
    struct Rules {
        bool collides = false;
        bool trigger = false;
        bool dynamic = false;
        bool hasBody = false;
        const void* body = nullptr;
    };

    class Dispatcher final : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;

        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return Allowed(a, b);
        }
        bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsResponse(a, b) && Allowed(a, b);
        }

    private:
        static bool Allowed(const btCollisionObject* a, const btCollisionObject* b) {
            const auto& ra = *static_cast<const Rules*>(a->getUserPointer());
            const auto& rb = *static_cast<const Rules*>(b->getUserPointer());
            if (!ra.collides || !rb.collides || (ra.body && ra.body == rb.body)) {
                return false;
            }
            if (ra.trigger || rb.trigger) {
                return ra.hasBody || rb.hasBody;
            }
            return ra.dynamic || rb.dynamic;
        }
    };

    struct Record {
        std::unique_ptr<Rules> rules;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> body;
        const btCollisionObject* source = nullptr;
        bool kinematic = false;
        bool dynamic = false;
        std::uint64_t seen = 0;
    };

    Record Add(btCollisionObject& source, const Engine::detail::PhysicsEntry& entry) {
        using Kind = Engine::detail::PhysicsEntry::Kind;
        Record record;
        record.rules = std::make_unique<Rules>(
            Rules{entry.collider != nullptr, entry.collider && entry.collider->IsTrigger(),
                  entry.IsDynamic(), entry.HasBody(), entry.body.Get()});
        record.dynamic = entry.kind == Kind::Dynamic;
        record.kinematic = entry.kind == Kind::Kinematic || entry.kind == Kind::Follower;
        const btRigidBody& from = *btRigidBody::upcast(&source);
        record.motion = std::make_unique<btDefaultMotionState>(from.getWorldTransform());
        const btScalar mass = record.dynamic ? btScalar(1) / from.getInvMass() : btScalar(0);
        btVector3 inertia(0, 0, 0);
        for (int axis = 0; axis < 3 && record.dynamic; ++axis) {
            const btScalar inverse = from.getInvInertiaDiagLocal()[axis];
            inertia[axis] = inverse > 0 ? 1 / inverse : 0;
        }
        // The shape is the game's own, scaled as the game scales it.
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, record.motion.get(), const_cast<btCollisionShape*>(from.getCollisionShape()),
            inertia);
        info.m_friction = from.getFriction();
        info.m_restitution = from.getRestitution();
        record.body = std::make_unique<btRigidBody>(info);
        record.body->setCollisionFlags(from.getCollisionFlags());
        record.body->setActivationState(from.getActivationState());
        record.body->setDamping(from.getLinearDamping(), from.getAngularDamping());
        record.body->setAngularFactor(from.getAngularFactor());
        record.body->setUserPointer(record.rules.get());
        const btBroadphaseProxy& proxy = *source.getBroadphaseHandle();
        _dynamics.addRigidBody(record.body.get(), proxy.m_collisionFilterGroup,
                               proxy.m_collisionFilterMask);
        return record;
    }

    btDiscreteDynamicsWorld& _gameWorld;
    btDefaultCollisionConfiguration _configuration;
    Dispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics;
    // Keyed by the game's entry serials, which are never reused.
    std::unordered_map<std::uint64_t, Record> _records;
    std::uint64_t _generation = 0;
    int _touching = 0;
    double _sink = 0.0;
};

}  // namespace Bench
