#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Rigidbody;
using Engine::Vector3;
using Engine::World;

// Records the contacts its object hears, as "enter:Other", "exit:Other", "hit:Other".
class ContactLog : public Engine::Component {
    ENGINE_COMPONENT("Testing.ContactLog", ContactLog, Engine::Component)

public:
    std::vector<std::string> heard;
    Vector3 lastPoint{0.0f};

protected:
    void OnTriggerEnter(Collider& other) override { heard.push_back("enter:" + other.Name()); }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit:" + other.Name()); }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        heard.push_back("hit:" + collision.collider->Name());
        lastPoint = collision.point;
    }
};

// Ends an object when its own object hears of a contact: the partner, or its own object.
class Breaker : public Engine::Component {
    ENGINE_COMPONENT("Testing.Breaker", Breaker, Engine::Component)

public:
    bool breaksSelf = false;

protected:
    void OnTriggerEnter(Collider& other) override { Break(other); }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Break(*collision.collider);
    }

private:
    void Break(Collider& other) {
        GetWorld().Destroy(breaksSelf ? GetGameObject() : other.GetGameObject());
    }
};

// Writes what its object hears to a list that outlives the object, as "Self<-Other".
class Witness : public Engine::Component {
    ENGINE_COMPONENT("Testing.Witness", Witness, Engine::Component)

public:
    std::vector<std::string>* heard = nullptr;

protected:
    void OnTriggerEnter(Collider& other) override { Note(other); }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Note(*collision.collider);
    }

private:
    void Note(Collider& other) { heard->push_back(Name() + "<-" + other.Name()); }
};

// Counts the physics steps it sees, and the step length they report.
class StepCounter : public Engine::Component {
    ENGINE_COMPONENT("Testing.StepCounter", StepCounter, Engine::Component)

public:
    int steps = 0;
    float delta = 0.0f;

protected:
    void FixedUpdate() override {
        ++steps;
        delta = GetWorld().GetTime().DeltaTime();
    }
};

// Fails every contact it hears.
class Thrower : public Engine::Component {
    ENGINE_COMPONENT("Testing.Thrower", Thrower, Engine::Component)

protected:
    void OnTriggerEnter(Collider&) override { throw Engine::EngineError("thrown on entry"); }
};

// Keeps the colliders its object is inside as its entries and exits tell them, and notes any
// entry into what it is already inside or exit from what it is not.
class Inside : public Engine::Component {
    ENGINE_COMPONENT("Testing.Inside", Inside, Engine::Component)

public:
    std::set<const Collider*> colliders;
    int contradictions = 0;

protected:
    void OnTriggerEnter(Collider& other) override {
        contradictions += colliders.insert(&other).second ? 0 : 1;
    }
    void OnTriggerExit(Collider& other) override {
        contradictions += colliders.erase(&other) == 1 ? 0 : 1;
    }
};

struct PhysicsTest : ::testing::Test {
    World world;
    Engine::PhysicsWorld& physics = world.GetPhysics();

    GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3(1.0f)) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        object.AddComponent<ContactLog>();
        return object;
    }

    static Rigidbody& Body(GameObject& object, bool kinematic) {
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        return body;
    }

    static std::vector<std::string>& Heard(GameObject& object) {
        return object.GetComponent<ContactLog>()->heard;
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) {
            world.Step(0.02f);
        }
    }
};

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndLandsOnStaticGround) {
    GameObject& ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject& crate = Box("Crate", Vector3(0, 3, 0));
    Body(crate, false);
    Run(0.2f);
    EXPECT_LT(crate.GetTransform().Position().y, 3.0f - 0.1f);
    Run(2.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(Heard(crate), (std::vector<std::string>{"hit:Ground"}))
        << "entered once, resting after";
    EXPECT_EQ(Heard(ground), (std::vector<std::string>{"hit:Crate"}));
}

TEST_F(PhysicsTest, KinematicTriggerMovedByItsTransformEntersAndLeavesAStaticCollider) {
    GameObject& panel = Box("Panel", Vector3(0, 0, 5));
    GameObject& chunk = Box("Chunk", Vector3(0, 0, 0), Vector3(0.5f));
    chunk.GetComponent<BoxCollider>()->SetTrigger(true);
    Body(chunk, true);
    world.Step(0.02f);
    chunk.GetTransform().SetPosition(Vector3(0, 0, 5));
    world.Step(0.02f);
    EXPECT_EQ(Heard(chunk), (std::vector<std::string>{"enter:Panel"}));
    EXPECT_EQ(Heard(panel), (std::vector<std::string>{"enter:Chunk"}));
    world.Step(0.02f);
    chunk.GetTransform().SetPosition(Vector3(0, 0, 10));
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(Heard(chunk), (std::vector<std::string>{"enter:Panel", "exit:Panel"}));
}

TEST_F(PhysicsTest, TwoStaticCollidersOrTwoKinematicSolidsNeverTouch) {
    GameObject& a = Box("A", Vector3(0));
    GameObject& b = Box("B", Vector3(0.2f, 0, 0));
    GameObject& c = Box("C", Vector3(5, 0, 0));
    GameObject& d = Box("D", Vector3(5.2f, 0, 0));
    Body(c, true);
    Body(d, true);
    Run(0.1f);
    EXPECT_TRUE(Heard(a).empty());
    EXPECT_TRUE(Heard(b).empty());
    EXPECT_TRUE(Heard(c).empty());
    EXPECT_TRUE(Heard(d).empty());
}

TEST_F(PhysicsTest, DisabledColliderTouchesNothingAndIgnoredLayersPassThrough) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject& ghost = Box("Ghost", Vector3(-3, 2, 0));
    Body(ghost, false);
    ghost.GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject& unit = Box("Unit", Vector3(3, 2, 0));
    Body(unit, false);
    GameObject& wall = Box("Glass", Vector3(3, 0.5f, 0), Vector3(2, 1, 2));
    wall.SetLayer(8);
    unit.SetLayer(9);
    physics.SetLayersCollide(8, 9, false);
    Run(1.0f);
    EXPECT_LT(ghost.GetTransform().Position().y, -0.5f)
        << "a body without its collider falls through";
    EXPECT_TRUE(Heard(ghost).empty());
    EXPECT_EQ(Heard(unit), (std::vector<std::string>{"hit:Ground"}));
    EXPECT_TRUE(Heard(wall).empty());
}

TEST_F(PhysicsTest, TriggerOnAChildFollowsItsBodyAndReportsToItsOwnObject) {
    GameObject& unit = world.CreateObject("Unit");
    Body(unit, true);
    unit.AddComponent<BoxCollider>();
    GameObject& sensor = world.CreateObject("Sensor", &unit.GetTransform());
    auto& reach = sensor.AddComponent<Engine::SphereCollider>();
    reach.SetRadius(1.5f);
    reach.SetTrigger(true);
    sensor.AddComponent<ContactLog>();
    Box("Tower", Vector3(10, 0, 0));
    Run(0.1f);
    EXPECT_TRUE(Heard(sensor).empty()) << "a body's own parts do not touch each other";
    unit.GetTransform().SetPosition(Vector3(9, 0, 0));
    Run(0.04f);
    EXPECT_EQ(Heard(sensor), (std::vector<std::string>{"enter:Tower"}));
}

// A body that comes to an object takes along the colliders of its descendants, however deep
// under parts with no body or collider of their own, as a unit's reach lies under its brain.
TEST_F(PhysicsTest, ABodyMadeLaterTakesAlongCollidersDeepUnderPartsWithoutPhysics) {
    GameObject& unit = world.CreateObject("Unit");
    unit.AddComponent<BoxCollider>();
    GameObject& brain = world.CreateObject("Brain", &unit.GetTransform());
    GameObject& state = world.CreateObject("State", &brain.GetTransform());
    GameObject& sensor = world.CreateObject("Sensor", &state.GetTransform());
    auto& reach = sensor.AddComponent<Engine::SphereCollider>();
    reach.SetRadius(1.5f);
    reach.SetTrigger(true);
    sensor.AddComponent<ContactLog>();
    Box("Tower", Vector3(10, 0, 0));
    Run(0.04f);
    Body(unit, true);
    Run(0.1f);
    EXPECT_TRUE(Heard(sensor).empty()) << "the reach is part of the body, which it overlaps";
    unit.GetTransform().SetPosition(Vector3(9, 0, 0));
    Run(0.04f);
    EXPECT_EQ(Heard(sensor), (std::vector<std::string>{"enter:Tower"}));
}

TEST_F(PhysicsTest, LinecastFindsTheFirstColliderOnTheMaskTriggersIncluded) {
    GameObject& near = Box("Near", Vector3(0, 0, 5));
    near.SetLayer(3);
    near.GetComponent<BoxCollider>()->SetTrigger(true);
    Box("Far", Vector3(0, 0, 10)).SetLayer(4);
    const auto hit = physics.Linecast(Vector3(0, 0, 0), Vector3(0, 0, 20), Engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "Near");
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3);
    const auto masked = physics.Linecast(Vector3(0, 0, 0), Vector3(0, 0, 20), 1u << 4);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider->Name(), "Far");
    EXPECT_FALSE(physics.Linecast(Vector3(0, 0, 0), Vector3(0, 0, 3), Engine::kAllLayers));
    near.GetTransform().SetPosition(Vector3(0, 0, 2));
    EXPECT_NEAR(physics.Linecast(Vector3(0), Vector3(0, 0, 3), Engine::kAllLayers)->point.z, 1.5f,
                1e-3)
        << "a moved collider is cast against where it is now";
}

struct LinecastCase {
    const char* face;
    Vector3 normal;  // out of the face
    Vector3 along;   // a direction across the face, which the line leans along
    float distance;  // from the face to the line's start
};

void PrintTo(const LinecastCase& c, std::ostream* out) {
    *out << c.face << " from " << c.distance << " m";
}

struct LinecastTest : PhysicsTest, ::testing::WithParamInterface<LinecastCase> {};

// A line cast that starts just off a box's face meets the face, however close it starts: an arc's
// segment that begins a hair in front of a panel must not slip through it to what lies behind.
// Bullet's default ray test misses a box when the ray starts a centimetre or so from a face,
// inside the box's collision margin.
TEST_P(LinecastTest, ALineStartingJustOffAFaceMeetsThatFace) {
    const LinecastCase& c = GetParam();
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    const Vector3 size(2.0f, 1.5f, 0.2f);
    Box("Panel", centre, size);
    Box("Behind", centre - c.normal * 1.5f, Vector3(3.0f));
    const Vector3 face = centre + c.normal * (glm::dot(glm::abs(c.normal), size) * 0.5f);
    const Vector3 from = face + c.normal * c.distance + c.along * 0.1f;
    const Vector3 direction = glm::normalize(-c.normal + c.along * 0.25f);
    const auto hit = physics.Linecast(from, from + direction * 2.0f, Engine::kAllLayers);
    ASSERT_TRUE(hit) << "the line passed through everything";
    EXPECT_EQ(hit->collider->Name(), "Panel");
    // Within a couple of millimetres: the cast's own precision.
    EXPECT_NEAR(glm::dot(hit->point - face, c.normal), 0.0f, 2e-3f) << "on the face's plane";
    EXPECT_NEAR(hit->distance, c.distance / glm::dot(direction, -c.normal), 2e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f);
}

std::vector<LinecastCase> LinecastCases() {
    const struct {
        const char* name;
        Vector3 normal;
        Vector3 along;
    } faces[] = {{"Front", Vector3(0, 0, -1), Vector3(1, 0, 0)},
                 {"Back", Vector3(0, 0, 1), Vector3(0, 1, 0)},
                 {"Left", Vector3(-1, 0, 0), Vector3(0, 1, 0)},
                 {"Right", Vector3(1, 0, 0), Vector3(0, -1, 0)},
                 {"Top", Vector3(0, 1, 0), Vector3(-1, 0, 0)},
                 {"Bottom", Vector3(0, -1, 0), Vector3(1, 0, 0)}};
    std::vector<LinecastCase> cases;
    for (const auto& face : faces) {
        for (const float distance : {0.001f, 0.005f, 0.01f, 0.02f, 0.03f, 0.039f, 0.05f, 0.5f}) {
            cases.push_back({face.name, face.normal, face.along, distance});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Casts, LinecastTest, ::testing::ValuesIn(LinecastCases()),
                         [](const auto& info) {
                             const std::string millimetres = std::to_string(
                                 static_cast<int>(std::lround(info.param.distance * 1000.0f)));
                             return std::string(info.param.face) + "From" + millimetres + "mm";
                         });

TEST_F(PhysicsTest, JumpFollowsTheArcAndReportsContactsOnTheWay) {
    GameObject& block = Box("Block", Vector3(0, 1, 0));
    Rigidbody& body = Body(block, false);
    GameObject& panel = Box("Panel", Vector3(0, 3.5f, 5), Vector3(2, 2, 0.2f));
    panel.GetComponent<BoxCollider>()->SetTrigger(true);
    bool done = false;
    physics.Jump(body, Vector3(0, 1, 10), 3.0f, 1, 1.0f).OnComplete([&] { done = true; });
    Run(0.5f);
    const Vector3 middle = block.GetTransform().Position();
    EXPECT_NEAR(middle.z, 5.0f, 0.05f);
    EXPECT_NEAR(middle.y, 4.0f, 0.05f) << "the offset reaches the jump height half way";
    EXPECT_EQ(Heard(block), (std::vector<std::string>{"enter:Panel"}));
    Run(0.5f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(block.GetTransform().Position().z, 10.0f, 0.05f);
    EXPECT_LT(body.Velocity().y, -5.0f) << "it keeps its downward speed";
}

struct JumpTimingCase {
    const char* name;
    float frame;       // the frame's length
    int framesBefore;  // frames stepped before the jump begins: where in a step it begins
};

void PrintTo(const JumpTimingCase& c, std::ostream* out) {
    *out << c.name;
}

struct JumpTimingTest : PhysicsTest, ::testing::WithParamInterface<JumpTimingCase> {};

// A jump begun in a frame, wherever that frame falls within a physics step, takes as many steps
// as its duration holds, counted from the first step after it began, and leaves the body moving
// as the jump itself does over its last step: a fast frame rate or a slow one throws alike.
TEST_P(JumpTimingTest, AJumpEndsTheSameWhateverTheFrameTiming) {
    const JumpTimingCase& c = GetParam();
    GameObject& block = Box("Block", Vector3(0, 1, 0));
    Rigidbody& body = Body(block, false);
    block.AddComponent<StepCounter>();
    body.SetUseGravity(false);
    for (int frame = 0; frame < c.framesBefore; ++frame) {
        world.Step(c.frame);
    }
    body.SetUseGravity(true);
    const int stepsBefore = block.GetComponent<StepCounter>()->steps;
    std::optional<int> stepsTaken;
    Vector3 leaving(0.0f);
    physics.Jump(body, Vector3(0, 1, 10), 3.0f, 1, 1.0f).OnComplete([&] {
        stepsTaken = block.GetComponent<StepCounter>()->steps - stepsBefore;
        leaving = body.Velocity();
    });
    for (int frame = 0; frame < 400 && !stepsTaken; ++frame) {
        world.Step(c.frame);
    }
    ASSERT_TRUE(stepsTaken);
    EXPECT_EQ(*stepsTaken, 50) << "a second of 0.02 s steps";
    // Over its last step the jump goes a fiftieth of its way on and falls from 0.98 of its
    // course, where its offset is 4 * 3 * 0.98 * 0.02, to the target.
    EXPECT_NEAR(leaving.z, 10.0f, 1e-2f);
    EXPECT_NEAR(leaving.y, -4.0f * 3.0f * 0.98f * 0.02f / 0.02f, 1e-2f);
    EXPECT_NEAR(leaving.x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(block.GetTransform().Position() - Vector3(0, 1, 10)), 0.0f, 0.5f)
        << "at its target, or just past it";
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, JumpTimingTest,
    ::testing::Values(JumpTimingCase{"FramesOnTheStep", 0.02f, 3},
                      JumpTimingCase{"At60HzAThirdIntoAStep", 1.0f / 60.0f, 1},
                      JumpTimingCase{"At60HzTwoThirdsIntoAStep", 1.0f / 60.0f, 2},
                      JumpTimingCase{"At60HzOnAStep", 1.0f / 60.0f, 3},
                      JumpTimingCase{"At144Hz", 1.0f / 144.0f, 5},
                      JumpTimingCase{"At144HzJustAfterAStep", 1.0f / 144.0f, 3},
                      JumpTimingCase{"UnevenFrames", 0.0173f, 7},
                      JumpTimingCase{"At30Hz", 1.0f / 30.0f, 1},
                      JumpTimingCase{"At20Hz", 0.05f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KilledJumpLeavesTheBodyAtRest) {
    GameObject& block = Box("Block", Vector3(0, 1, 0));
    Rigidbody& body = Body(block, false);
    body.SetUseGravity(false);
    physics.Jump(body, Vector3(0, 1, 10), 3.0f, 1, 1.0f);
    Run(0.3f);
    world.GetTweens().Kill(body, false);
    const Vector3 stopped = block.GetTransform().Position();
    Run(0.3f);
    EXPECT_NEAR(glm::length(block.GetTransform().Position() - stopped), 0.0f, 1e-3);
}

TEST_F(PhysicsTest, ImpulseAndVelocityChangeAndTorque) {
    GameObject& crate = Box("Crate", Vector3(0, 10, 0));
    Rigidbody& body = Body(crate, false);
    body.SetMass(2.0f);
    body.SetUseGravity(false);
    body.AddForce(Vector3(4, 0, 0), Engine::ForceMode::Impulse);
    EXPECT_FLOAT_EQ(body.Velocity().x, 2.0f);
    body.AddForce(Vector3(0, 0, 3), Engine::ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(body.Velocity().z, 3.0f);
    world.Step(0.02f);
    body.AddTorque(Vector3(0, 50, 0));
    world.Step(0.02f);
    EXPECT_GT(body.AngularVelocity().y, 0.0f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 0.08f, 1e-3);
}

TEST_F(PhysicsTest, DynamicChildOfAFallingBodyIsNotDraggedByIt) {
    GameObject& block = Box("Block", Vector3(0, 5, 0));
    Rigidbody& blockBody = Body(block, false);
    blockBody.SetUseGravity(false);
    GameObject& debris = world.CreateObject("Debris", &block.GetTransform());
    debris.GetTransform().SetLocalPosition(Vector3(3, 0, 0));
    debris.AddComponent<BoxCollider>().SetSize(Vector3(0.3f));
    Rigidbody& debrisBody = Body(debris, false);
    debrisBody.SetUseGravity(false);
    world.Step(0.02f);
    blockBody.SetVelocity(Vector3(0, -5, 0));
    debrisBody.SetVelocity(Vector3(5, 0, 0));
    Run(0.5f);
    EXPECT_NEAR(debris.GetTransform().Position().y, 5.0f, 0.05f);
    EXPECT_NEAR(debris.GetTransform().Position().x, 5.5f, 0.1f);
    EXPECT_NEAR(block.GetTransform().Position().y, 2.5f, 0.1f);
}

TEST_F(PhysicsTest, DestroyedObjectTouchesNothingFromTheMomentItIsDestroyed) {
    GameObject& panel = Box("Panel", Vector3(0, 0, 0));
    GameObject& chunk = Box("Chunk", Vector3(0, 0, 0), Vector3(0.5f));
    chunk.GetComponent<BoxCollider>()->SetTrigger(true);
    Body(chunk, true);
    world.Destroy(chunk);
    world.Step(0.02f);
    EXPECT_TRUE(Heard(panel).empty());
    EXPECT_FALSE(physics.Linecast(Vector3(0, 0, -3), Vector3(0, 0, -0.5f)));
}

TEST_F(PhysicsTest, BallMadeWhereADestroyedOneLivedFallsEvenWithoutAStepBetween) {
    // The allocator hands a new object the memory of one just freed: every round has a chance
    // of meeting the old ball's address while its rebuild request is still waiting.
    for (int round = 0; round < 20; ++round) {
        GameObject& old = Box("Old", Vector3(0, 10, 0));
        Body(old, false);
        world.Step(0.02f);
        world.Destroy(old);
        world.Step(0.005f);  // too short for a physics step: the requests wait
        GameObject& ball = Box("Ball", Vector3(0, 10, 0));
        Body(ball, false);
        Run(0.2f);
        EXPECT_LT(ball.GetTransform().Position().y, 9.9f) << "round " << round;
        world.Destroy(ball);
        world.Step(0.02f);
    }
}

struct EndingCase {
    const char* name;
    bool trigger;     // a trigger entry, or a collision entry
    bool breaksSelf;  // each side's breaker ends its own object, or its partner
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

struct ContactEndingTest : PhysicsTest, ::testing::WithParamInterface<EndingCase> {};

// Both sides end an object on contact, before their witness hears it. Whichever side is
// told first, once an object is on its way out neither side hears any more of that contact.
TEST_P(ContactEndingTest, NoCallbackReachesAnObjectOnItsWayOut) {
    const EndingCase& c = GetParam();
    std::vector<std::string> heard;
    const auto side = [&](const char* name, Vector3 position, Vector3 size) -> GameObject& {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        object.GetComponent<BoxCollider>()->SetTrigger(c.trigger);
        object.AddComponent<Breaker>().breaksSelf = c.breaksSelf;
        object.AddComponent<Witness>().heard = &heard;
        return object;
    };
    const Engine::Ref<GameObject> panel(side("Panel", Vector3(0), Vector3(1.0f)));
    const Engine::Ref<GameObject> chunk(side("Chunk", Vector3(0, 3, 0), Vector3(0.5f)));
    Body(*chunk, false);
    Run(1.5f);
    EXPECT_NE(static_cast<bool>(panel), static_cast<bool>(chunk)) << "they met: one side ended";
    EXPECT_TRUE(heard.empty())
        << "each side's breaker runs before its witness, and ends the contact; heard "
        << (heard.empty() ? "" : heard.front());
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, ""), 0u);
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactEndingTest,
                         ::testing::Values(EndingCase{"TriggerPartner", true, false},
                                           EndingCase{"TriggerSelf", true, true},
                                           EndingCase{"CollisionPartner", false, false},
                                           EndingCase{"CollisionSelf", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ThrowingContactCallbackIsLoggedAndTheRestStillHear) {
    GameObject& panel = Box("Panel", Vector3(0, 0, 0));
    GameObject& chunk = world.CreateObject("Chunk");
    chunk.AddComponent<BoxCollider>().SetTrigger(true);
    chunk.AddComponent<Thrower>();
    chunk.AddComponent<ContactLog>();
    Body(chunk, true);
    world.Step(0.02f);
    EXPECT_EQ(Heard(chunk), (std::vector<std::string>{"enter:Panel"}));
    EXPECT_EQ(Heard(panel), (std::vector<std::string>{"enter:Chunk"}));
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "OnTriggerEnter"), 1u);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "thrown on entry"), 1u);
}

struct StraddleCase {
    const char* name;
    bool leftMadeFirst;
    float chunkX;  // the panels' centres are at -0.5 and 0.5
    const char* deeper;
    const char* shallower;
};

void PrintTo(const StraddleCase& c, std::ostream* out) {
    *out << c.name;
}

struct StraddleTest : PhysicsTest, ::testing::WithParamInterface<StraddleCase> {};

// A chunk that lands across two panels in one step hears first of the one it is most in,
// whichever panel was made first.
TEST_P(StraddleTest, DeeperOverlapIsReportedFirst) {
    const StraddleCase& c = GetParam();
    std::vector<std::string> heard;
    const auto panel = [&](const char* name, float x) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(Vector3(x, 0, 0));
        object.AddComponent<BoxCollider>().SetSize(Vector3(1.0f, 1.0f, 0.1f));
        object.AddComponent<Witness>().heard = &heard;
    };
    if (c.leftMadeFirst) {
        panel("Left", -0.5f);
        panel("Right", 0.5f);
    } else {
        panel("Right", 0.5f);
        panel("Left", -0.5f);
    }
    GameObject& chunk = world.CreateObject("Chunk");
    chunk.GetTransform().SetPosition(Vector3(c.chunkX, 0, -3));
    chunk.AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
    chunk.GetComponent<BoxCollider>()->SetTrigger(true);
    chunk.AddComponent<Witness>().heard = &heard;
    Body(chunk, true);
    world.Step(0.02f);
    chunk.GetTransform().SetPosition(Vector3(c.chunkX, 0, 0));
    world.Step(0.02f);
    const std::string deeper = c.deeper;
    const std::string shallower = c.shallower;
    std::vector<std::string> chunkHeard;
    std::vector<std::string> panelsHeard;
    for (const std::string& line : heard) {
        (line.starts_with("Chunk") ? chunkHeard : panelsHeard).push_back(line);
    }
    EXPECT_EQ(chunkHeard, (std::vector<std::string>{"Chunk<-" + deeper, "Chunk<-" + shallower}));
    EXPECT_EQ(panelsHeard, (std::vector<std::string>{deeper + "<-Chunk", shallower + "<-Chunk"}));
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, StraddleTest,
    ::testing::Values(StraddleCase{"LeftMadeFirstMostlyLeft", true, -0.1f, "Left", "Right"},
                      StraddleCase{"LeftMadeFirstMostlyRight", true, 0.1f, "Right", "Left"},
                      StraddleCase{"RightMadeFirstMostlyLeft", false, -0.1f, "Left", "Right"},
                      StraddleCase{"RightMadeFirstMostlyRight", false, 0.1f, "Right", "Left"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StepLengthIsASettingOfThePhysicsWorld) {
    EXPECT_FLOAT_EQ(physics.Settings().step, 0.02f);
    Engine::PhysicsSettings settings = physics.Settings();
    settings.step = 0.01f;
    physics.SetSettings(settings);
    StepCounter& counter = world.CreateObject("Counter").AddComponent<StepCounter>();
    world.Step(0.0f);  // its first frame
    world.Step(0.1f);
    EXPECT_EQ(counter.steps, 10);
    EXPECT_FLOAT_EQ(counter.delta, 0.01f);
    EXPECT_FLOAT_EQ(world.GetTime().FixedDeltaTime(), 0.01f);
}

TEST_F(PhysicsTest, SettingsThatCannotStepAreRefused) {
    for (const auto& [step, passes] : {std::pair{0.0f, 10}, {-0.02f, 10}, {0.02f, 0}}) {
        Engine::PhysicsSettings settings;
        settings.step = step;
        settings.solverIterations = passes;
        EXPECT_THROW(physics.SetSettings(settings), Engine::EngineError)
            << step << " s, " << passes;
    }
    EXPECT_FLOAT_EQ(physics.Settings().step, 0.02f);
    EXPECT_EQ(physics.Settings().solverIterations, 10);
}

// A crate pushed along the ground, and a ball dropped on it: how far the crate slides and how
// high the ball bounces follow the world's friction and restitution for the ground, and each
// body's own.
TEST_F(PhysicsTest, FrictionAndRestitutionAreSettingsOfTheWorldAndOfEachBody) {
    struct Outcome {
        float slid;
        float bounced;
    };
    const auto play = [](float friction, float restitution) {
        World world;
        Engine::PhysicsSettings settings;
        settings.friction = friction;
        settings.restitution = restitution;
        world.GetPhysics().SetSettings(settings);
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(100, 1, 100));
        GameObject& crate = world.CreateObject("Crate");
        crate.GetTransform().SetPosition(Vector3(0, 0.5f, 0));
        crate.AddComponent<BoxCollider>();
        Rigidbody& crateBody = crate.AddComponent<Rigidbody>();
        crateBody.SetFriction(friction);
        crateBody.SetFreezeRotation(true);
        GameObject& ball = world.CreateObject("Ball");
        ball.GetTransform().SetPosition(Vector3(20, 3, 0));
        ball.AddComponent<Engine::SphereCollider>();
        Rigidbody& ballBody = ball.AddComponent<Rigidbody>();
        ballBody.SetRestitution(restitution);
        world.Step(0.02f);
        crateBody.SetVelocity(Vector3(4, 0, 0));
        float highest = 0.0f;
        bool landed = false;
        for (int i = 0; i < 100; ++i) {
            world.Step(0.02f);
            const float y = ball.GetTransform().Position().y;
            landed = landed || y < 0.6f;
            if (landed) {
                highest = std::max(highest, y);
            }
        }
        return Outcome{crate.GetTransform().Position().x, highest - 0.5f};
    };
    const Outcome today = play(0.6f, 0.1f);
    const Outcome slippery = play(0.0f, 0.9f);
    EXPECT_NEAR(slippery.slid, 8.0f, 0.2f) << "nothing slows the crate in 2 s";
    EXPECT_LT(today.slid, 2.5f);
    EXPECT_GT(slippery.bounced, 1.0f);
    EXPECT_LT(today.bounced, 0.2f);
    EXPECT_FLOAT_EQ(Engine::PhysicsSettings{}.friction, Rigidbody{}.Friction());
}

TEST_F(PhysicsTest, ObjectsPastTheMostThePhysicsHoldsAreLeftOutWithAnError) {
    world.GetLog().SetSink({});
    // Small beads on a diagonal, each a little apart from the next on every axis, so that
    // filling the world stays cheap.
    constexpr std::size_t most = Engine::PhysicsWorld::kMaxObjects;
    for (std::size_t i = 0; i <= most; ++i) {
        GameObject& object = world.CreateObject(i == most ? "Last" : "Bead");
        object.GetTransform().SetPosition(Vector3(-490.0f + 0.06f * static_cast<float>(i)));
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.005f);
    }
    world.Step(0.02f);
    EXPECT_EQ(physics.BodyCount(), most);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "'Last' is left out"), 1u);
    EXPECT_TRUE(physics.Linecast(Vector3(-490, -487, -490), Vector3(-490, -493, -490)))
        << "the rest still collide";
}

// A kinematic body left still falls asleep; whatever runs into it is still heard, on both sides,
// and one the game moves while it sleeps is met where it was moved to.
TEST_F(PhysicsTest, KinematicBodyAtRestStillMeetsWhatRunsIntoIt) {
    GameObject& block = Box("Block", Vector3(0, 0.5f, 0));
    Body(block, true);
    const auto runner = [this](const std::string& name, float z) -> GameObject& {
        GameObject& unit = world.CreateObject(name);
        unit.GetTransform().SetPosition(Vector3(-4, 0.5f, z));
        unit.AddComponent<Engine::SphereCollider>().SetRadius(0.4f);
        unit.AddComponent<ContactLog>();
        Rigidbody& body = Body(unit, false);
        body.SetUseGravity(false);
        world.Step(0.02f);
        body.SetVelocity(Vector3(3, 0, 0));
        return unit;
    };
    Run(3.0f);
    GameObject& first = runner("First", 0);
    Run(1.5f);
    EXPECT_EQ(Heard(block), (std::vector<std::string>{"hit:First"}));
    EXPECT_EQ(Heard(first), (std::vector<std::string>{"hit:Block"}));
    EXPECT_LT(first.GetTransform().Position().x, -0.8f) << "the block stops it";
    Run(3.0f);
    block.GetTransform().SetPosition(Vector3(0, 0.5f, 6));
    GameObject& second = runner("Second", 6);
    Run(1.5f);
    EXPECT_EQ(Heard(second), (std::vector<std::string>{"hit:Block"}));
    EXPECT_LT(second.GetTransform().Position().x, -0.8f);
}

struct ReachCase {
    const char* name;
    bool boxTarget;
    float turn;    // of the target about y, in degrees
    float extent;  // from the target's centre to its surface, towards the reach
    float gap;     // between the reach's surface and the target's
    bool touches;
};

void PrintTo(const ReachCase& c, std::ostream* out) {
    *out << c.name;
}

struct ReachTest : PhysicsTest, ::testing::WithParamInterface<ReachCase> {};

// A reach (a trigger sphere on a kinematic body) beside a sphere or a box: it enters when the two
// surfaces meet, not when only their bounds do, and leaves as soon as they part.
TEST_P(ReachTest, EntersWhenTheSurfacesMeetAndLeavesWhenTheyPart) {
    const ReachCase& c = GetParam();
    GameObject& target = world.CreateObject("Target");
    target.GetTransform().SetLocalEulerAngles(Vector3(0, c.turn, 0));
    if (c.boxTarget) {
        target.AddComponent<BoxCollider>().SetSize(Vector3(1.0f));
    } else {
        target.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
    }
    GameObject& reach = world.CreateObject("Reach");
    reach.GetTransform().SetPosition(Vector3(-10, 0, 0));
    auto& sphere = reach.AddComponent<Engine::SphereCollider>();
    sphere.SetRadius(0.9f);
    sphere.SetTrigger(true);
    reach.AddComponent<ContactLog>();
    Body(reach, true);
    world.Step(0.02f);
    reach.GetTransform().SetPosition(Vector3(-(c.extent + 0.9f + c.gap), 0, 0));
    world.Step(0.02f);
    world.Step(0.02f);
    std::vector<std::string> expected;
    if (c.touches) {
        expected.push_back("enter:Target");
    }
    EXPECT_EQ(Heard(reach), expected);
    reach.GetTransform().SetPosition(Vector3(-(c.extent + 0.9f + 0.1f), 0, 0));
    world.Step(0.02f);
    if (c.touches) {
        expected.push_back("exit:Target");
    }
    EXPECT_EQ(Heard(reach), expected);
}

// The 45-degree cube's corner points at the reach. Bullet rounds a box's edges by its collision
// margin of 0.04 m: that corner lies 0.46 * sqrt(2) + 0.04 m out.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ReachTest,
    ::testing::Values(ReachCase{"SphereTouching", false, 0.0f, 0.5f, -0.01f, true},
                      ReachCase{"SphereApart", false, 0.0f, 0.5f, 0.01f, false},
                      ReachCase{"BoxFaceTouching", true, 0.0f, 0.5f, -0.01f, true},
                      ReachCase{"BoxFaceApart", true, 0.0f, 0.5f, 0.01f, false},
                      ReachCase{"TurnedBoxCornerTouching", true, 45.0f, 0.6905f, -0.01f, true},
                      ReachCase{"TurnedBoxCornerApart", true, 45.0f, 0.6905f, 0.01f, false}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Remaking {
    BodyTurnedDynamicAndBack,
    ReachResized,
    TargetResized,
    MovedLayer,
    LayersRuled
};

struct RemakingCase {
    const char* name;
    Remaking remaking;
};

void PrintTo(const RemakingCase& c, std::ostream* out) {
    *out << c.name;
}

struct RemadeReachTest : PhysicsTest, ::testing::WithParamInterface<RemakingCase> {};

// A reach touching a sphere and a box, or either of those, made anew in the simulation between
// two steps (its body switched over and back, its shape set again, its object moved to another
// layer, the layers' rules set again) carries on touching without a word; it leaves, once, only
// when it parts from them.
TEST_P(RemadeReachTest, KeepsTouchingWithoutAWord) {
    GameObject& ball = world.CreateObject("Ball");
    ball.GetTransform().SetPosition(Vector3(1.2f, 0, 0));
    auto& ballShape = ball.AddComponent<Engine::SphereCollider>();
    ballShape.SetRadius(0.5f);
    Box("Crate", Vector3(-1.2f, 0, 0));
    GameObject& reach = world.CreateObject("Reach");
    auto& sphere = reach.AddComponent<Engine::SphereCollider>();
    sphere.SetRadius(0.9f);
    sphere.SetTrigger(true);
    reach.AddComponent<ContactLog>();
    Rigidbody& body = Body(reach, true);
    body.SetUseGravity(false);
    const auto heard = [&] {
        std::vector<std::string> sorted = Heard(reach);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    Run(0.1f);
    ASSERT_EQ(heard(), (std::vector<std::string>{"enter:Ball", "enter:Crate"}));
    for (int round = 0; round < 3; ++round) {
        switch (GetParam().remaking) {
            case Remaking::BodyTurnedDynamicAndBack:
                body.SetKinematic(false);
                body.SetKinematic(true);
                break;
            case Remaking::ReachResized:
                sphere.SetRadius(0.9f);
                break;
            case Remaking::TargetResized:
                ballShape.SetRadius(0.5f);
                break;
            case Remaking::MovedLayer:
                reach.SetLayer(reach.Layer() == 0 ? 5 : 0);
                break;
            case Remaking::LayersRuled:
                physics.SetLayersCollide(20, 21, round % 2 == 0);
                break;
        }
        Run(0.06f);
    }
    EXPECT_EQ(heard(), (std::vector<std::string>{"enter:Ball", "enter:Crate"}));
    reach.GetTransform().SetPosition(Vector3(0, 0, 10));
    Run(0.06f);
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"enter:Ball", "enter:Crate", "exit:Ball", "exit:Crate"}));
}

INSTANTIATE_TEST_SUITE_P(Contacts, RemadeReachTest,
                         ::testing::Values(RemakingCase{"BodyTurnedDynamicAndBack",
                                                        Remaking::BodyTurnedDynamicAndBack},
                                           RemakingCase{"ReachResized", Remaking::ReachResized},
                                           RemakingCase{"TargetResized", Remaking::TargetResized},
                                           RemakingCase{"MovedLayer", Remaking::MovedLayer},
                                           RemakingCase{"LayersRuled", Remaking::LayersRuled}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crowd of reaches milling about, thousands of pairs beginning and ending every step, some
// switched off and on again, some put away and brought back: after every step each one is inside
// exactly the reaches its surface meets, as their entries and exits told it, whichever way the
// crowd grew, thinned and churned.
TEST_F(PhysicsTest, ACrowdOfReachesIsToldEveryEntryAndExitOnce) {
    constexpr int kCount = 300;
    constexpr float kRadius = 0.525f;  // two meet within 1.05 m; grid points are never that far
    std::mt19937 random(17);
    std::vector<GameObject*> reaches;
    std::vector<Engine::SphereCollider*> spheres;
    for (int i = 0; i < kCount; ++i) {
        GameObject& object = world.CreateObject("Reach " + std::to_string(i));
        auto& sphere = object.AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(kRadius);
        sphere.SetTrigger(true);
        object.AddComponent<Inside>();
        Body(object, true);
        reaches.push_back(&object);
        spheres.push_back(&sphere);
    }
    // On a grid of 0.1 m, so that no two centres lie within a millimetre of 1.05 m apart.
    const auto place = [&](GameObject& object, float spread) {
        std::uniform_int_distribution<int> cell(0, static_cast<int>(spread * 10.0f));
        object.GetTransform().SetPosition(Vector3(0.1f * static_cast<float>(cell(random)), 0.0f,
                                                  0.1f * static_cast<float>(cell(random))));
    };
    const auto check = [&](int step) {
        for (int i = 0; i < kCount; ++i) {
            std::set<const Collider*> truth;
            for (int j = 0; j < kCount; ++j) {
                const float apart = glm::length(reaches[i]->GetTransform().Position() -
                                                reaches[j]->GetTransform().Position());
                const auto in = [&](int k) {
                    return spheres[k]->Enabled() && reaches[k]->ActiveSelf();
                };
                if (j != i && in(i) && in(j) && apart < 2.0f * kRadius) {
                    truth.insert(spheres[j]);
                }
            }
            const Inside& inside = *reaches[i]->GetComponent<Inside>();
            ASSERT_EQ(inside.colliders, truth) << reaches[i]->Name() << " after step " << step;
            ASSERT_EQ(inside.contradictions, 0) << reaches[i]->Name() << " after step " << step;
        }
    };
    std::bernoulli_distribution moves(0.3);
    std::bernoulli_distribution switches(0.02);
    int step = 0;
    for (const float spread : {4.0f, 8.0f, 60.0f, 4.0f}) {
        for (GameObject* reach : reaches) {
            place(*reach, spread);
        }
        for (int i = 0; i < 12; ++i, ++step) {
            world.Step(0.02f);
            check(step);
            if (HasFailure()) {
                return;
            }
            for (int r = 0; r < kCount; ++r) {
                if (moves(random)) {
                    place(*reaches[r], spread);
                }
                if (switches(random)) {
                    // Switched off, a reach leaves what it was in, and is told so.
                    spheres[r]->SetEnabled(!spheres[r]->Enabled());
                }
                if (switches(random)) {
                    // Put away, it is out of every pair without a word.
                    GameObject& reach = *reaches[r];
                    reach.SetActive(!reach.ActiveSelf());
                    if (!reach.ActiveSelf()) {
                        reach.GetComponent<Inside>()->colliders.clear();
                        for (GameObject* other : reaches) {
                            other->GetComponent<Inside>()->colliders.erase(spheres[r]);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
