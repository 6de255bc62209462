/*
 * Takes scene snapshots through saving and loading in a running World and checks what comes back.
 * Dynamic objects are copies of templates whose SaveHandler registers with the world; a save
 * writes their template paths and data in registry order, and a load empties the registry,
 * instantiates the paths and hands over the data. Static objects are not created by a load: the
 * caller passes them as a list, and entries pair up by index. A typical test saves, reloads or
 * disturbs the scene, loads, then compares values, load counts and the registry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "store/BinnarySS.h"
#include "store/ObjectGraph.h"
#include "store/SaveHandler.h"
#include "store/SaveHelper.h"
#include "tests/store/SnapshotComponents.h"
#include "tests/store/SnapshotFixture.h"

namespace {

using Stowhold::SaveHandler;
using Stowhold::SaveHelper;
using Stowhold::SaveLoadRef;
using Testing::Stash;
using Testing::StashData;

// Two templates of savable things ("Things/A", "Things/B"), one of a thing that keeps no data
// ("Things/Bare"), and a scene of three static things.
class Snapshots : public Testing::SnapshotTest {
protected:
    // Templates are stored before the scene is built and outlive Reload, so a load after it can
    // still find them by path.
    Snapshots() {
        AddTemplate("A", true);
        AddTemplate("B", true);
        AddTemplate("Bare", false);
        world.LoadScene([this](Engine::World&) { BuildStatics(); });
    }

    void AddTemplate(const std::string& name, bool savable) {
        Engine::GameObject& stored = world.CreateTemplate(name);
        if (savable) {
            // No test spawns a savable copy with -1, so a copy that still shows it was given no
            // value.
            stored.AddComponent<Stash>().value = -1;
        } else {
            stored.AddComponent<Testing::Plain>();
        }
        stored.AddComponent<SaveHandler>().templatePath = "Things/" + name;
        world.GetResources().Add("Things/" + name, stored);
    }

    void BuildStatics() {
        // The scene being built replaces the old objects, so references to those must go first.
        // The values become 10, 20 and 30 by index.
        statics.clear();
        Engine::GameObject& level = world.CreateObject("Level");
        for (int i = 0; i < 3; ++i) {
            Stash& stash = world.CreateObject("Static " + std::to_string(i), &level.GetTransform())
                               .AddComponent<Stash>();
            stash.value = 10 * (i + 1);
            statics.emplace_back(stash);
        }
    }

    // A dynamic object as play makes one: a copy of a template, given a value.
    Engine::GameObject& Spawn(const std::string& name, int value) {
        Engine::GameObject& copy = world.Instantiate(*world.GetResources().Find("Things/" + name));
        if (Engine::Ref<Stash> stash = copy.GetComponent<Stash>()) {
            stash->value = value;
        }
        return copy;
    }

    // The scene loaded afresh, as the sample does before it restores a snapshot.
    void Reload() {
        // Afterwards the dynamic objects are gone and unregistered, and statics refers to new
        // objects with their first values and a load count of zero.
        world.LoadScene([this](Engine::World&) { BuildStatics(); });
    }

    Stash& StaticAt(std::size_t i) { return *static_cast<Stash*>(statics[i].GetComponent()); }
    std::vector<const Engine::GameObject*> Dynamic() const {
        std::vector<const Engine::GameObject*> found;
        // Walks the roots and not the registry, so a test can tell objects that exist from objects
        // that are registered. Static things hang below Level and carry no handler.
        for (const Engine::GameObject* root : world.Roots()) {
            if (root->GetComponent<SaveHandler>()) {
                found.push_back(root);
            }
        }
        return found;
    }

    std::string File() const { return (Persistent() / "snapshot.bin").string(); }

    std::vector<SaveLoadRef> statics;
};

TEST_F(Snapshots, ThreeDynamicObjectsOfTwoTemplatesComeBackInRegistryOrderWithTheirData) {
    Spawn("A", 1);
    Spawn("B", 2);
    Spawn("A", 3);
    SaveHandler::SaveScene(world, File(), {});
    Reload();
    ASSERT_TRUE(Dynamic().empty());
    ASSERT_TRUE(SaveHandler::Registry(world).empty()) << "the reload unregistered them";

    SaveHandler::LoadScene(world, File(), {});

    const std::vector<const Engine::GameObject*> copies = Dynamic();
    ASSERT_EQ(copies.size(), 3u);
    const std::vector<std::string> names = {"A", "B", "A"};
    ASSERT_EQ(SaveHandler::Registry(world).size(), 3u) << "each copy registered itself";
    for (std::size_t i = 0; i < 3; ++i) {
        const Engine::GameObject& copy = SaveHandler::Registry(world)[i]->GetGameObject();
        EXPECT_EQ(copy.Name(), names[i]) << "exactly the template's name";
        // The spawned values were 1, 2 and 3, so place i must hold i + 1. A load count of one
        // shows that the data was handed over once.
        EXPECT_EQ(copy.GetComponent<Stash>()->value, static_cast<int>(i) + 1);
        EXPECT_EQ(copy.GetComponent<Stash>()->loads, 1);
    }
    EXPECT_EQ(AllErrors(), 0u);
}

// A second world at the same time, with its own dynamic object: neither world's snapshot holds
// the other's, and the other's handlers survive this one's load.
TEST_F(Snapshots, EachWorldSavesAndRestoresOnlyItsOwnDynamicObjects) {
    Engine::World other;
    other.GetLog().SetSink({});
    Engine::GameObject& stored = other.CreateTemplate("B");
    stored.AddComponent<Stash>();
    stored.AddComponent<SaveHandler>().templatePath = "Things/B";
    other.GetResources().Add("Things/B", stored);
    // Both worlds now hold one handler each, so a registry shared between them would show two
    // paths in the lists below.
    other.Instantiate(stored).GetComponent<Stash>()->value = 7;
    Spawn("A", 1);
    ASSERT_EQ(SaveHandler::Registry(world).size(), 1u);
    ASSERT_EQ(SaveHandler::Registry(other).size(), 1u);

    EXPECT_EQ(SaveHandler::CreateSaveData(world, {})->templatePathes,
              std::vector<std::string>{"Things/A"});
    EXPECT_EQ(SaveHandler::CreateSaveData(other, {})->templatePathes,
              std::vector<std::string>{"Things/B"});
    SaveHandler::SaveScene(world, File(), {});
    Reload();
    SaveHandler::LoadScene(world, File(), {});
    ASSERT_EQ(SaveHandler::Registry(world).size(), 1u);
    EXPECT_EQ(SaveHandler::Registry(world)[0]->GetComponent<Stash>()->value, 1);
    ASSERT_EQ(SaveHandler::Registry(other).size(), 1u) << "untouched by this world's load";
    EXPECT_EQ(SaveHandler::Registry(other)[0]->GetComponent<Stash>()->value, 7);
}

TEST_F(Snapshots, TheSnapshotHoldsOneEntryPerStaticObjectAndPerRegisteredHandler) {
    Spawn("B", 5);
    Spawn("Bare", 0);
    // A null entry keeps its place, so later indices still match at load. The dynamic half is two
    // parallel lists, path i belonging to data i, which is why Bare leaves a null and not a gap.
    const auto snapshot = SaveHandler::CreateSaveData(world, {statics[0], nullptr});

    ASSERT_EQ(snapshot->staticObjSaveDatas.size(), 2u);
    const auto first = std::dynamic_pointer_cast<StashData>(snapshot->staticObjSaveDatas[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 10);
    EXPECT_EQ(snapshot->staticObjSaveDatas[1], nullptr);
    EXPECT_EQ(snapshot->templatePathes, (std::vector<std::string>{"Things/B", "Things/Bare"}));
    ASSERT_EQ(snapshot->objSaveDatas.size(), 2u);
    ASSERT_NE(std::dynamic_pointer_cast<StashData>(snapshot->objSaveDatas[0]), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<StashData>(snapshot->objSaveDatas[0])->value, 5);
    EXPECT_EQ(snapshot->objSaveDatas[1], nullptr) << "no ISaveLoad on that object";
}

TEST_F(Snapshots, StaticObjectsAreMatchedByPosition) {
    SaveHandler::SaveScene(world, File(), statics);
    for (SaveLoadRef& stash : statics) {
        static_cast<Stash*>(stash.GetComponent())->value = 0;
    }

    // The list is reversed. The saved data is 10, 20, 30 by index, and index 0 now names the third
    // object, so that one gets 10 and the first gets 30.
    SaveHandler::LoadScene(world, File(), {statics[2], statics[1], statics[0]});

    EXPECT_EQ(StaticAt(0).value, 30);
    EXPECT_EQ(StaticAt(1).value, 20);
    EXPECT_EQ(StaticAt(2).value, 10);
}

TEST_F(Snapshots, OnlyTheCommonCountOfStaticObjectsIsRestored) {
    struct Case {
        std::size_t saved;
        std::size_t given;
    };
    // The smaller count bounds the restore. With 3 saved and 1 given, index 0 returns to 10 while
    // the others stay at 101 and 102; 1 saved and 3 given ends the same way, and a zero on either
    // side restores nothing.
    for (const Case c : {Case{3, 1}, Case{1, 3}, Case{0, 3}, Case{3, 0}}) {
        SCOPED_TRACE(std::to_string(c.saved) + " saved, " + std::to_string(c.given) + " given");
        Reload();
        SaveHandler::SaveScene(world, File(), {statics.begin(), statics.begin() + c.saved});
        for (std::size_t i = 0; i < 3; ++i) {
            StaticAt(i).value = 100 + static_cast<int>(i);
        }
        SaveHandler::LoadScene(world, File(), {statics.begin(), statics.begin() + c.given});
        for (std::size_t i = 0; i < 3; ++i) {
            const bool restored = i < std::min(c.saved, c.given);
            EXPECT_EQ(StaticAt(i).value,
                      restored ? 10 * static_cast<int>(i + 1) : 100 + static_cast<int>(i))
                << i;
            EXPECT_EQ(StaticAt(i).loads, restored ? 1 : 0) << i;
        }
    }
}

TEST_F(Snapshots, AStaticObjectAbsentAtSavingReceivesAnAbsentObject) {
    SaveHandler::SaveScene(world, File(), {statics[0], nullptr, statics[2]});
    StaticAt(1).value = 77;

    SaveHandler::LoadScene(world, File(), statics);

    // The null is delivered as a call: the object sees one load without data and keeps its 77. An
    // index past the saved count would get no call at all.
    ASSERT_EQ(StaticAt(1).loads, 1);
    EXPECT_EQ(StaticAt(1).received.front(), nullptr);
    EXPECT_EQ(StaticAt(1).value, 77);
}

TEST_F(Snapshots, ADestroyedStaticObjectCountsAsAbsent) {
    world.Destroy(StaticAt(1).GetGameObject());
    Step();
    // Once the world has stepped after Destroy, the reference reads as empty, and saving treats it
    // like a null entry.
    ASSERT_FALSE(statics[1]);
    SaveHandler::SaveScene(world, File(), statics);

    const auto snapshot =
        std::dynamic_pointer_cast<SaveHandler::SaveData>(*ObjectGraph::ReadFile(File()));
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->staticObjSaveDatas.size(), 3u);
    EXPECT_NE(snapshot->staticObjSaveDatas[0], nullptr);
    EXPECT_EQ(snapshot->staticObjSaveDatas[1], nullptr);
    EXPECT_NE(snapshot->staticObjSaveDatas[2], nullptr);
    // Loading into the list with the destroyed entry passes it over.
    SaveHandler::LoadScene(world, File(), statics);
    EXPECT_EQ(StaticAt(2).loads, 1);
}

TEST_F(Snapshots, LoadingWithoutAReloadKeepsTheEarlierObjectsUnregistered) {
    Spawn("A", 1);
    Spawn("B", 2);
    SaveHandler::SaveScene(world, File(), {});

    SaveHandler::LoadScene(world, File(), {});

    // Two earlier objects and two new copies stand in the scene. The load emptied the registry
    // first, so the next save writes two paths, not four.
    EXPECT_EQ(Dynamic().size(), 4u);
    ASSERT_EQ(SaveHandler::Registry(world).size(), 2u) << "only the new copies";
    SaveHandler::SaveScene(world, File(), {});
    const auto snapshot =
        std::dynamic_pointer_cast<SaveHandler::SaveData>(*ObjectGraph::ReadFile(File()));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->templatePathes.size(), 2u);
}

TEST_F(Snapshots, ATemplatePathThatFindsNothingIsLoggedAndSkipped) {
    Spawn("A", 1);
    // The path is read when saving, so changing it after the copy has registered is enough to
    // steer the load.
    Spawn("B", 2).GetComponent<SaveHandler>()->templatePath = "Things/Gone";
    Spawn("A", 3).GetComponent<SaveHandler>()->templatePath = "";
    Spawn("B", 4);
    SaveHandler::SaveScene(world, File(), {});
    Reload();

    SaveHandler::LoadScene(world, File(), {});

    EXPECT_EQ(Errors("Cannot find: 'Things/Gone' in Resources"), 1u);
    EXPECT_EQ(Errors("Cannot find: '' in Resources"), 1u);
    ASSERT_EQ(SaveHandler::Registry(world).size(), 2u);
    // The survivors hold 1 and 4: a skipped path also passes over its data, otherwise the last
    // copy would have received 2.
    EXPECT_EQ(SaveHandler::Registry(world)[0]->GetComponent<Stash>()->value, 1);
    EXPECT_EQ(SaveHandler::Registry(world)[1]->GetComponent<Stash>()->value, 4);
}

TEST_F(Snapshots, ObjectsWithoutISaveLoadAreMadeAndHandOverNothing) {
    // A handler whose own object keeps no data, naming a template whose copy does.
    Spawn("Bare", 0).GetComponent<SaveHandler>()->templatePath = "Things/A";
    Spawn("Bare", 0);
    SaveHandler::SaveScene(world, File(), {});
    Reload();

    SaveHandler::LoadScene(world, File(), {});

    ASSERT_EQ(SaveHandler::Registry(world).size(), 2u);
    const Engine::Ref<Stash> stash = SaveHandler::Registry(world)[0]->GetComponent<Stash>();
    ASSERT_TRUE(stash);
    ASSERT_EQ(stash->loads, 1);
    EXPECT_EQ(stash->received.front(), nullptr);
    EXPECT_EQ(stash->value, -1) << "the template's value";
    EXPECT_EQ(SaveHandler::Registry(world)[1]->GetGameObject().Name(), "Bare");
}

TEST_F(Snapshots, AnEmptyPathDoesNothing) {
    Spawn("A", 1);
    SaveHandler::SaveScene(world, "", statics);
    EXPECT_TRUE(std::filesystem::is_empty(Persistent()));
    SaveHandler::LoadScene(world, "", statics);
    // An empty path leaves the registry as it was, unlike a path where no file exists.
    EXPECT_EQ(SaveHandler::Registry(world).size(), 1u);
    EXPECT_EQ(StaticAt(0).loads, 0);
}

TEST_F(Snapshots, NoSnapshotFileEmptiesTheRegistryAndChangesNoObject) {
    Spawn("A", 1);
    SaveHandler::LoadScene(world, File(), statics);
    // The registry is emptied even though nothing refills it. The object stays in the scene, but a
    // following save would leave it out.
    EXPECT_TRUE(SaveHandler::Registry(world).empty());
    EXPECT_EQ(Dynamic().size(), 1u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(StaticAt(i).loads, 0);
    }
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(Snapshots, AFileHoldingAnotherGraphRestoresNothing) {
    Spawn("A", 1);
    auto other = std::make_shared<StashData>();
    other->value = 9;
    // The graph is readable, but its root is a StashData and not a SaveData, so the load ends as
    // with a missing file: registry emptied, nothing restored, nothing logged.
    ObjectGraph::WriteFile(File(), other);

    SaveHandler::LoadScene(world, File(), statics);

    EXPECT_TRUE(SaveHandler::Registry(world).empty());
    EXPECT_EQ(Dynamic().size(), 1u);
    EXPECT_EQ(StaticAt(0).loads, 0);
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(Snapshots, AnUnregisteredDataTypeFailsTheSaveAndKeepsTheOldFile) {
    SaveHandler::SaveScene(world, File(), statics);
    const std::string before = Testing::ReadBytes(File());
    Engine::GameObject& odd = world.CreateObject("Odd");
    Testing::Unsaveable& unsaveable = odd.AddComponent<Testing::Unsaveable>();

    // One entry is savable and the other is not, so a single bad object fails the whole save.
    EXPECT_THROW(SaveHandler::SaveScene(world, File(), {statics[0], unsaveable}),
                 Engine::EngineError);
    EXPECT_EQ(Testing::ReadBytes(File()), before);
}

TEST(SaveHelperForms, VectorsAndRotationsComeBackAsStored) {
    SaveHelper::Vector3Serializer vector;
    vector.Set(Engine::Vector3(1.5f, -2.0f, 1e-7f));
    EXPECT_EQ(vector.Get(), Engine::Vector3(1.5f, -2.0f, 1e-7f));
    EXPECT_EQ(vector.x, 1.5f);

    SaveHelper::QuaternionSerializer rotation;
    const Engine::Quaternion turn = Engine::FromEulerDegrees(Engine::Vector3(10.0f, 20.0f, 30.0f));
    rotation.Set(turn);
    EXPECT_EQ(rotation.w, turn.w);
    EXPECT_EQ(rotation.x, turn.x);
    EXPECT_EQ(rotation.Get(), turn);
    // Built from the four values as they stand, not made a unit rotation.
    rotation = {0.0f, 0.0f, 0.0f, 2.0f};
    // The stored form lists x, y, z, w while Engine::Quaternion takes w first, so the trailing 2
    // becomes the leading argument.
    EXPECT_EQ(rotation.Get(), Engine::Quaternion(2.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(Snapshots, APlacementKeepsWorldPositionAndRotationButLocalScale) {
    Engine::GameObject& parent = world.CreateObject("Parent");
    // The scaled and turned parent makes world and local values differ, so mixing them up would
    // show.
    parent.GetTransform().SetLocalScale(Engine::Vector3(2.0f));
    parent.GetTransform().SetPosition(Engine::Vector3(1.0f, 0.0f, -1.0f));
    parent.GetTransform().SetLocalEulerAngles(Engine::Vector3(0.0f, 90.0f, 0.0f));
    Engine::Transform& child = world.CreateObject("Child", &parent.GetTransform()).GetTransform();
    child.SetLocalPosition(Engine::Vector3(0.5f, 1.0f, 0.0f));
    child.SetLocalEulerAngles(Engine::Vector3(0.0f, 0.0f, 45.0f));
    child.SetLocalScale(Engine::Vector3(0.5f, 1.0f, 3.0f));
    SaveHelper::TransformSerializer placement;
    placement.From(child);
    // Taken in world terms, the scale would be doubled to 1, 2, 6.
    EXPECT_EQ(placement.scale.Get(), Engine::Vector3(0.5f, 1.0f, 3.0f)) << "local, not lossy";

    Engine::Transform& other = world.CreateObject("Other", &parent.GetTransform()).GetTransform();
    placement.To(other);

    EXPECT_EQ(other.LocalScale(), child.LocalScale());
    const Engine::Vector3 offset = other.Position() - child.Position();
    // The world position passes through the parent's transform, so a small rounding error is
    // allowed.
    EXPECT_LT(glm::length(offset), 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value; for unit
    // rotations a result of 1 means equal.
    EXPECT_GT(std::abs(glm::dot(other.Rotation(), child.Rotation())), 1.0f - 1e-5f);
}

}  // namespace
