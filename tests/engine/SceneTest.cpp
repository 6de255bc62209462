/*
 * Checks the life of scene objects from creation to the end of their world: the order of hooks,
 * copying, destruction, searches, scene loading, errors in hooks and per-world extensions. Small
 * components write what they hear into a journal, which is compared with the exact expected
 * sequence. On active objects, creation and activation hooks run at once, while starts, updates,
 * due destructions and background loads happen inside Step, so a test that expects those has to
 * step the world first.
 */
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/Probe.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::World;
using Testing::Journal;
using Testing::Probe;

class Holder : public Engine::Component {
    ENGINE_COMPONENT("Testing.Holder", Holder, Engine::Component)

public:
    Ref<Probe> inside;
    Ref<Probe> outside;
    Ref<Engine::Transform> child;
    std::vector<Ref<Probe>> many;
    float tunable = 1.0f;
    int runtime = 5;

private:
    // Copying goes by this list. runtime is absent from it, so a copy keeps the constructor's 5
    // even when the original holds 99.
    static void Describe(Engine::TypeBuilder<Holder>& type) {
        type.Field("inside", &Holder::inside);
        type.Field("outside", &Holder::outside);
        type.Field("child", &Holder::child);
        type.Field("many", &Holder::many);
        type.Field("tunable", &Holder::tunable);
    }
};

// Writes down the quit and focus hooks it hears.
class QuitProbe : public Engine::Component {
    ENGINE_COMPONENT("Testing.QuitProbe", QuitProbe, Engine::Component)

public:
    // Has to be set before the first quit or focus change, as both hooks use it without a check.
    Journal* journal = nullptr;

protected:
    void OnApplicationQuit() override { journal->push_back("quit:" + Name()); }
    void OnApplicationFocus(bool focused) override {
        journal->push_back(std::string(focused ? "focus:" : "blur:") + Name());
    }
};

// The journal goes in through the constructor because on an active object Awake and OnEnable run
// inside AddComponent, before the caller could set a field.
Probe& AddProbe(GameObject& object, Journal& journal, std::string label) {
    return object.AddComponent<Probe>(journal, std::move(label));
}

TEST(Scene, CopiedTreeRunsCreationAndActivationAtOnceAndStartBeforeFirstUpdate) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    GameObject& stored = world.CreateTemplate("Unit");
    AddProbe(stored, journal, "root");
    GameObject& child = world.CreateObject("Child", &stored.GetTransform());
    AddProbe(child, journal, "child");
    GameObject& hidden = world.CreateObject("Hidden", &stored.GetTransform());
    AddProbe(hidden, journal, "hidden");
    hidden.SetActive(false);
    EXPECT_TRUE(journal.empty()) << "no hook runs on a stored template";

    // Hooks go through the tree from the root down, each object finishing Awake and OnEnable
    // before its child begins. The inactive child hears nothing.
    world.Instantiate(stored);
    EXPECT_EQ(journal, (Journal{"Awake:root", "OnEnable:root", "Awake:child", "OnEnable:child"}));

    journal.clear();
    // Both starts come before the first update, so an Update can rely on the Start of objects made
    // together with its own.
    world.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"Start:root", "Start:child", "Update:root", "Update:child"}));
}

TEST(Scene, ObjectMadeDuringAFrameStartsInTheNextOne) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    // Puts the world past its first frame, so that the object is made between two frames and not
    // before any.
    world.Step(0.02f);
    GameObject& object = world.CreateObject("Late");
    Probe& probe = AddProbe(object, journal, "late");
    EXPECT_EQ(journal, (Journal{"Awake:late", "OnEnable:late"}));
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(probe.updates, 2);
    EXPECT_EQ(journal.at(2), "Start:late");
}

TEST(Scene, CopyRedirectsReferencesInsideTheTreeAndKeepsThoseOutside) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    GameObject& sceneObject = world.CreateObject("Scene");
    Probe& external = AddProbe(sceneObject, journal, "external");

    GameObject& stored = world.CreateTemplate("Stored");
    Holder& holder = stored.AddComponent<Holder>();
    GameObject& part = world.CreateObject("Part", &stored.GetTransform());
    Probe& internal = AddProbe(part, journal, "internal");
    // inside and child point within the tree being copied, outside points at another object, and
    // many mixes both kinds to show that a list is handled entry by entry.
    holder.inside = internal;
    holder.outside = external;
    holder.child = part.GetTransform();
    holder.many = {internal, external};
    holder.tunable = 7.5f;
    holder.runtime = 99;

    // Copying through a component copies its whole object with the children and returns the
    // matching component of the copy.
    const Ref<Holder> copy =
        world.Instantiate(holder, Engine::Vector3(1, 2, 3), Engine::IdentityRotation());
    ASSERT_TRUE(copy);
    GameObject& copyRoot = copy->GetGameObject();
    ASSERT_EQ(copyRoot.GetTransform().ChildCount(), 1u);
    GameObject& copyPart = copyRoot.GetTransform().Child(0).GetGameObject();

    EXPECT_EQ(copy->inside.Get(), copyPart.GetComponent<Probe>().Get());
    EXPECT_NE(copy->inside.Get(), &internal);
    EXPECT_EQ(copy->outside.Get(), &external);
    EXPECT_EQ(copy->child.Get(), &copyPart.GetTransform());
    ASSERT_EQ(copy->many.size(), 2u);
    EXPECT_EQ(copy->many[0], copy->inside);
    EXPECT_EQ(copy->many[1].Get(), &external);
    EXPECT_EQ(copy->tunable, 7.5f);
    EXPECT_EQ(copy->runtime, 5) << "runtime fields keep their constructor defaults";
    EXPECT_EQ(copyRoot.GetTransform().Position(), Engine::Vector3(1, 2, 3));
    EXPECT_FALSE(copyRoot.IsTemplate());
}

TEST(Scene, CopyOfALiveObjectTakesItsPresentState) {
    World world;
    GameObject& original = world.CreateObject("Live");
    Holder& holder = original.AddComponent<Holder>();
    original.GetTransform().SetLocalScale(Engine::Vector3(2.0f));
    GameObject& hiddenChild = world.CreateObject("Off", &original.GetTransform());
    hiddenChild.SetActive(false);
    holder.tunable = 3.0f;

    GameObject& copy = world.Instantiate(original);
    EXPECT_EQ(copy.GetComponent<Holder>()->tunable, 3.0f);
    EXPECT_EQ(copy.GetTransform().LocalScale(), Engine::Vector3(2.0f));
    // The object's own active flag is copied, so the child's copy is inactive although its parent
    // is shown.
    EXPECT_FALSE(copy.GetTransform().Child(0).GetGameObject().ActiveSelf());
}

TEST(Scene, RefToDestroyedComponentTestsFalseAfterTheFrameStep) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    GameObject& object = world.CreateObject("Doomed");
    GameObject& child = world.CreateObject("ChildOfDoomed", &object.GetTransform());
    // The probe sits on a child, so its end also shows that destroying an object takes its
    // children along.
    Ref<Probe> probe = AddProbe(child, journal, "doomed");
    world.Destroy(object);
    EXPECT_TRUE(probe) << "destruction waits for the end of the frame step";
    world.Step(0.02f);
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.Get(), nullptr);
    // On a dead target Get gives null, while the arrow throws instead of reaching freed memory.
    EXPECT_THROW(probe->Record("x"), Engine::EngineError);
    EXPECT_EQ(journal,
              (Journal{"Awake:doomed", "OnEnable:doomed", "OnDisable:doomed", "OnDestroy:doomed"}));
}

TEST(Scene, AHandleToADestroyedObjectIsNeverTakenForOneMadeInItsPlace) {
    // The allocator often gives a new object the memory of the one just freed; identity must
    // not follow it, in comparisons or in hashed tables.
    World world;
    // Repeated because reuse of the freed memory depends on the allocator and may not happen in a
    // given round.
    for (int round = 0; round < 20; ++round) {
        Ref<GameObject> old = world.CreateObject("Old");
        world.Destroy(*old);
        world.Step(0.02f);
        Ref<GameObject> next = world.CreateObject("Next");
        EXPECT_FALSE(old == next) << "round " << round;
        // A reference built afresh from the pointer must still match, so identity belongs to the
        // object and not to the handle.
        EXPECT_TRUE(next == Ref<GameObject>(next.Get()));
        // old is dead by now, yet it must still hash and compare as itself, even if next occupies
        // the same address.
        const std::unordered_set<Ref<GameObject>> table{old};
        EXPECT_FALSE(table.contains(next)) << "round " << round;
        world.Destroy(*next);
        world.Step(0.02f);
    }
}

TEST(Scene, DelayedDestructionRunsOnGameTime) {
    World world;
    Ref<GameObject> object = world.CreateObject("Later");
    world.Destroy(*object, 0.1f);
    world.GetTime().SetTimeScale(0.0f);
    // Twenty steps pass 0.4 seconds of frame time, well over the delay, but add nothing to game
    // time.
    for (int i = 0; i < 20; ++i) {
        world.Step(0.02f);
    }
    EXPECT_TRUE(object) << "paused game time holds a delayed destruction";
    world.GetTime().SetTimeScale(1.0f);
    // Four steps reach 0.08 of the 0.1 seconds, so the object remains; the fifth reaches 0.1 and
    // ends it.
    for (int i = 0; i < 4; ++i) {
        world.Step(0.02f);
    }
    EXPECT_TRUE(object);
    world.Step(0.02f);
    EXPECT_FALSE(object);
}

TEST(Scene, InactiveObjectsGetNoHooksUntilActivated) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("Child", &parent.GetTransform());
    // The child is active itself but stands under an inactive parent, which is enough to hold back
    // even Awake.
    Probe& probe = AddProbe(child, journal, "child");
    world.Step(0.02f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"Awake:child", "OnEnable:child", "Start:child", "Update:child"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "OnDisable:child");
    world.Step(0.02f);
    // The parent was switched off before this last step, so the count stays at the one earlier
    // update.
    EXPECT_EQ(probe.updates, 1);
}

// A copy made under a hidden object, as a skin's model is made the first time it is worn, waits
// for it: once shown, it runs every hook a copy made in the open runs, in the same order, and
// its references point into itself.
TEST(Scene, ACopyMadeUnderAHiddenObjectRunsInFullOnceShown) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    GameObject& stored = world.CreateTemplate("Model");
    AddProbe(stored, journal, "model");
    GameObject& part = world.CreateObject("Part", &stored.GetTransform());
    Holder& holder = part.AddComponent<Holder>();
    holder.inside = AddProbe(part, journal, "part");
    GameObject& skin = world.CreateObject("Skin");
    skin.SetActive(false);

    GameObject& copy = world.Instantiate(stored, &skin.GetTransform());
    world.Step(0.02f);
    EXPECT_TRUE(journal.empty()) << "nothing runs under the hidden object";
    EXPECT_FALSE(copy.ActiveInHierarchy());

    skin.SetActive(true);
    EXPECT_EQ(journal, (Journal{"Awake:model", "OnEnable:model", "Awake:part", "OnEnable:part"}));
    journal.clear();
    world.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"Start:model", "Start:part", "Update:model", "Update:part"}));
    const Engine::Transform& copiedPart = copy.GetTransform().Child(0);
    EXPECT_EQ(copiedPart.GetGameObject().GetComponent<Holder>()->inside,
              copiedPart.GetGameObject().GetComponent<Probe>());

    journal.clear();
    world.Destroy(skin);
    world.Step(0.02f);
    // The whole tree is disabled before any part of it gets OnDestroy, so an OnDestroy can count
    // on its neighbours being disabled already.
    EXPECT_EQ(journal,
              (Journal{"OnDisable:model", "OnDisable:part", "OnDestroy:model", "OnDestroy:part"}));
    EXPECT_FALSE(holder.inside->GetGameObject().IsBeingDestroyed()) << "the template stays";
}

// Destroys other trees as it is destroyed, as a dying unit's parts let go of what they made.
class TakesAlong : public Engine::Component {
    ENGINE_COMPONENT("Testing.TakesAlong", TakesAlong, Engine::Component)

public:
    std::vector<Ref<GameObject>> others;

protected:
    void OnDestroy() override {
        for (const Ref<GameObject>& other : others) {
            // An entry may be dead by the time this runs. One that is just on its way out still
            // tests true and goes to Destroy again, which must not end it twice.
            if (other) {
                GetWorld().Destroy(*other);
            }
        }
    }
};

TEST(Scene, TreesDestroyedFromOnDestroyGoInTheSameFrameStepEachOnce) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    GameObject& unit = world.CreateObject("Unit");
    GameObject& part = world.CreateObject("Part", &unit.GetTransform());
    AddProbe(part, journal, "part");
    GameObject& trail = world.CreateObject("Trail");
    AddProbe(trail, journal, "trail");
    GameObject& spark = world.CreateObject("Spark", &trail.GetTransform());
    AddProbe(spark, journal, "spark");
    // The part takes along the trail and its own sibling's tree, which is going already.
    GameObject& sibling = world.CreateObject("Sibling", &unit.GetTransform());
    AddProbe(sibling, journal, "sibling");
    part.AddComponent<TakesAlong>().others = {Ref<GameObject>(trail), Ref<GameObject>(sibling),
                                              Ref<GameObject>(spark)};
    const Ref<GameObject> trailRef(trail);
    const Ref<GameObject> sparkRef(spark);
    // Gets the starts and first updates over with, so that the clear removes them from the record.
    world.Step(0.02f);
    journal.clear();

    world.Destroy(unit);
    world.Step(0.02f);
    std::erase_if(journal, [](const std::string& entry) { return entry.starts_with("Update"); });
    // The unit's tree is disabled and then destroyed. The part's OnDestroy asks for the trail,
    // whose tree follows as a second round in the same step. The sibling and the spark are asked
    // for separately as well as through their parents, yet each appears once per hook.
    EXPECT_EQ(journal, (Journal{"OnDisable:part", "OnDisable:sibling", "OnDestroy:part",
                                "OnDestroy:sibling", "OnDisable:trail", "OnDisable:spark",
                                "OnDestroy:trail", "OnDestroy:spark"}));
    EXPECT_FALSE(trailRef);
    EXPECT_FALSE(sparkRef);
    EXPECT_TRUE(world.Roots().empty());
}

TEST(Scene, SearchesFollowHierarchyOrderAndActivity) {
    Journal journal;  // outlives the world, whose end the probes record
    World world;
    GameObject& first = world.CreateObject("First");
    first.SetActive(false);
    Probe& hidden = AddProbe(first, journal, "hidden");
    GameObject& second = world.CreateObject("Second");
    GameObject& nested = world.CreateObject("Nested", &second.GetTransform());
    Probe& shown = AddProbe(nested, journal, "shown");
    GameObject& stored = world.CreateTemplate("Stored");
    AddProbe(stored, journal, "stored");

    EXPECT_EQ(world.FindObjectOfType<Probe>().Get(), &shown);
    // With inactive objects allowed, First comes earlier in the hierarchy, so its probe is the one
    // found.
    EXPECT_EQ(world.FindObjectOfType<Probe>(true).Get(), &hidden);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u) << "templates are outside the scene";
    EXPECT_EQ(second.GetComponentInChildren<Probe>().Get(), &shown);
    EXPECT_EQ(world.Find("Second/Nested"), &nested);
    // Find passes over inactive objects, so First is missed although it exists.
    EXPECT_EQ(world.Find("First"), nullptr);
}

TEST(Scene, BackgroundLoadReplacesTheSceneInALaterFrameAndKeepsSurvivors) {
    World world;
    int built = 0;
    // The counter is captured by reference, so each build gives a new name, and the checks can
    // tell the first load from the second.
    world.RegisterScene("Level",
                        [&built](World& w) { w.CreateObject("Fresh " + std::to_string(++built)); });
    world.LoadScene("Level");
    Ref<GameObject> old(world.Find("Fresh 1"));
    Ref<GameObject> survivor(world.CreateObject("Survivor"));
    world.DontDestroyOnLoad(*survivor);

    // The returned flag turns true once a step has swapped the scenes; until then the old objects
    // stay alive.
    const auto done = world.LoadSceneAsync("Level");
    EXPECT_FALSE(*done);
    EXPECT_TRUE(old);
    world.Step(0.02f);
    EXPECT_TRUE(*done);
    EXPECT_FALSE(old);
    EXPECT_TRUE(survivor);
    EXPECT_NE(world.Find("Fresh 2"), nullptr);
    // An unknown name fails at the call itself and not in a later frame.
    EXPECT_THROW(world.LoadSceneAsync("Nowhere"), Engine::EngineError);
}

class Thrower : public Engine::Component {
    ENGINE_COMPONENT("Testing.Thrower", Thrower, Engine::Component)

public:
    // Never assigned, so the arrow in Update throws, and the logged message is expected to contain
    // "empty".
    Ref<Probe> missing;

protected:
    void Update() override { missing->Record("never"); }
};

TEST(Scene, ErrorInAHookIsLoggedWithTheComponentAndTheFrameGoesOn) {
    Journal journal;
    World world;
    world.GetLog().SetSink({});
    GameObject& object = world.CreateObject("Broken");
    object.AddComponent<Thrower>();
    // Added after the failing component, so its update shows that the frame went on past the
    // error.
    Probe& after = AddProbe(object, journal, "after");
    world.Step(0.02f);
    EXPECT_EQ(after.updates, 1);
    const auto errors = world.GetLog().Messages(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Update of Testing.Thrower on 'Broken'"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("empty"), std::string::npos) << errors[0];
}

TEST(Scene, QuitAndFocusHooksPassOverObjectsOnTheirWayOut) {
    World world;
    Journal journal;
    for (const char* name : {"Stays", "Goes"}) {
        world.CreateObject(name).AddComponent<QuitProbe>().journal = &journal;
    }
    world.Step(0.02f);
    // No step follows, so the object still exists when both hooks go out, and they have to leave
    // it out.
    world.Destroy(*world.Find("Goes"));
    world.SetFocus(false);
    world.Quit();
    EXPECT_EQ(journal, (Journal{"blur:Stays", "quit:Stays"}));
}

// What a library keeps per world; it writes down its end in the journal it is given.
class Tally : public Engine::WorldExtension {
public:
    explicit Tally(World& /*world*/) {}
    ~Tally() override {
        // A tally that was never given a journal ends silently, as the one in the second world
        // does below.
        if (journal) {
            journal->push_back("tally gone");
        }
    }

    Journal* journal = nullptr;
};

// Reaches the world's tally as its object ends.
class TallyUser : public Engine::Component {
    ENGINE_COMPONENT("Testing.TallyUser", TallyUser, Engine::Component)

protected:
    // In the test this runs while the world is being torn down, so the extension must still exist
    // for its journal to be reached.
    void OnDisable() override {
        if (Journal* journal = GetWorld().Extension<Tally>().journal) {
            journal->push_back("disabled:" + Name());
        }
    }
};

TEST(Scene, AnExtensionIsMadeOncePerWorldAndOutlivesItsObjects) {
    Journal journal;
    {
        World world;
        World other;
        Tally& tally = world.Extension<Tally>();
        tally.journal = &journal;
        EXPECT_EQ(&world.Extension<Tally>(), &tally);
        EXPECT_NE(&other.Extension<Tally>(), &tally) << "each world has its own";
        // Nothing destroys this object explicitly. The end of the scope ends the world, which
        // disables the object first and drops the tally after it.
        world.CreateObject("Last").AddComponent<TallyUser>();
    }
    EXPECT_EQ(journal, (Journal{"disabled:Last", "tally gone"}));
}

}  // namespace
