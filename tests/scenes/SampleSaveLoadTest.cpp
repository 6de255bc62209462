/*
 * Checks saving and loading in the sample scene, first as a whole and then one component at a
 * time. The Sample tests click the scene's buttons, change or damage something between save and
 * load, and compare the result with values noted before. A load builds the scene afresh, so
 * references taken earlier go dead and objects must be looked up again. The SampleParts tests put
 * single components in a small world and hand them their own data, foreign data or null. Both
 * groups use the world and the persistent folder of the shared snapshot fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "scenes/sample/CallSaveLoad.h"
#include "scenes/sample/PushMe.h"
#include "scenes/sample/SampleSaveLoad.h"
#include "scenes/sample/SomeCube.h"
#include "scenes/sample/SomeEnemy.h"
#include "scenes/sample/SomeSpawner.h"
#include "store/DamagedFiles.h"
#include "store/ObjectGraph.h"
#include "store/SaveHandler.h"
#include "tests/store/SnapshotComponents.h"
#include "tests/store/SnapshotFixture.h"

namespace {

using Engine::Vector3;
using Stowhold::CallSaveLoad;
using Stowhold::PushMe;
using Stowhold::SaveHandler;
using Stowhold::SomeEnemy;
using Stowhold::SomeSpawner;

// Only root objects are counted, and those already on their way out are skipped, so a cube from a
// scene being replaced isn't taken for a new one.
std::size_t Named(const Engine::World& world, const std::string& name) {
    std::size_t count = 0;
    for (const Engine::GameObject* root : world.Roots()) {
        count += root->Name() == name && !root->IsBeingDestroyed();
    }
    return count;
}

// The sample scene as the program runs it, its first cube dropped and settled.
class Sample : public Testing::SnapshotTest {
protected:
    Sample() {
        // Pushes and drops go where the seed says, the same in every run.
        world.GetRandom().Seed(5);
        // Registered under its name, the scene can be loaded by that name on the next line.
        world.RegisterScene(Scenes::kSampleSaveLoadScene, Scenes::BuildSampleSaveLoad);
        world.LoadScene(Scenes::kSampleSaveLoadScene);
        Step(90);
    }

    // Clicks the button component directly, with no pointer events. A missing button is a fatal
    // failure, but ASSERT_NE leaves only this helper and the calling test goes on.
    void Press(const std::string& name) {
        Engine::GameObject* button = world.Find("SaveLoad/SaveLoadTest/" + name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<Engine::Button>()->Click();
    }
    // Load, then the frames the reload and the restore take.
    void PressLoad() {
        Press("LoadButton");
        Step(2);
    }

    // Tests index this list and expect the same enemy at the same position after a reload.
    std::vector<Engine::Ref<SomeEnemy>> Enemies() const {
        return world.FindObjectsOfType<SomeEnemy>();
    }
    // Looks the spawner up on each call, so it can be used on both sides of a load. The scene must
    // contain one, since the result is dereferenced unchecked.
    SomeSpawner& Spawner() const { return *world.FindObjectOfType<SomeSpawner>(); }
    std::filesystem::path Snapshot() const { return Persistent() / "MySavegame.bin"; }
};

TEST_F(Sample, SavePushLoadPutsTheEnemyBackWithItsHealth) {
    ASSERT_EQ(Enemies().size(), 3u);
    const Engine::Ref<SomeEnemy> before = Enemies()[1];
    // 42 differs from the 100 an enemy starts with, so a health that was merely reset can't pass
    // for a restored one.
    before->health = 42.0f;
    const Vector3 savedAt = before->GetTransform().Position();
    const Engine::Quaternion savedTurn = before->GetTransform().Rotation();
    Press("SaveButton");
    ASSERT_TRUE(std::filesystem::exists(Snapshot()));

    // The index starts at 0, so one press selects position 1, the enemy noted above.
    Press("Next");
    Press("Force");
    Step(20);
    // The enemy must really have left its saved place, or the closeness check after the load would
    // pass without any restoring.
    ASSERT_GT(glm::length(before->GetTransform().Position() - savedAt), 0.5f) << "pushed";

    PressLoad();

    EXPECT_FALSE(before) << "the scene was loaded afresh";
    const std::vector<Engine::Ref<SomeEnemy>> after = Enemies();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_LT(glm::length(after[1]->GetTransform().Position() - savedAt), 0.05f);
    // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
    // product above 0.999 allows a turn of about 5 degrees.
    EXPECT_GT(std::abs(glm::dot(after[1]->GetTransform().Rotation(), savedTurn)), 0.999f);
    EXPECT_EQ(after[1]->health, 42.0f);
    // The neighbour keeps its own health, so the 42 went to the right enemy.
    EXPECT_EQ(after[0]->health, 100.0f);
    EXPECT_EQ(world.FindObjectsOfType<CallSaveLoad>().size(), 1u)
        << "the reloaded one removed itself";
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(Sample, TheSpawnersFlagComesBackSoNoSecondFirstCubeDrops) {
    ASSERT_TRUE(Spawner().AlreadySpawned());
    ASSERT_EQ(Named(world, "SpawnedCube"), 1u);
    Press("SaveButton");

    PressLoad();
    // Gives the fresh spawner time to drop a cube, as it would if its flag had not been restored.
    Step(30);

    EXPECT_TRUE(Spawner().AlreadySpawned());
    // The two names tell the cubes apart: one dropped by the spawner is called "SpawnedCube", one
    // restored from the snapshot "Cube".
    EXPECT_EQ(Named(world, "SpawnedCube"), 0u) << "the fresh spawner dropped nothing";
    EXPECT_EQ(Named(world, "Cube"), 1u) << "the saved cube, made again from its template";
    ASSERT_EQ(SaveHandler::Registry(world).size(), 1u);
    EXPECT_EQ(SaveHandler::Registry(world)[0]->templatePath, Scenes::kSampleCubePath);
}

TEST_F(Sample, WithoutASnapshotLoadReloadsTheSceneAndTheFirstCubeDropsAgain) {
    PressLoad();
    Step(5);
    // One and not two: the cube dropped before the load went away with the old scene.
    EXPECT_EQ(Named(world, "SpawnedCube"), 1u);
    EXPECT_TRUE(Spawner().AlreadySpawned());
    EXPECT_EQ(AllErrors(), 0u);
}

// The cubes' placements, in the order their handlers registered.
std::vector<Vector3> CubePlaces(Engine::World& world) {
    // The registry's order is what allows cubes to be compared by index before and after a load.
    std::vector<Vector3> places;
    for (const Engine::Ref<SaveHandler>& handler : SaveHandler::Registry(world)) {
        places.push_back(handler->GetTransform().Position());
    }
    return places;
}

TEST_F(Sample, AddDropsAnotherCubeAndEverySavedCubeComesBackWhereItWas) {
    Press("Add");
    Press("Add");
    Step(240);  // thrown, fallen and at rest
    // The first cube of the scene and the two added ones.
    EXPECT_EQ(Named(world, "SpawnedCube"), 3u);
    Press("SaveButton");
    // No step runs between the save and this reading, so these are the positions the snapshot
    // holds.
    const std::vector<Vector3> saved = CubePlaces(world);

    PressLoad();

    EXPECT_EQ(Named(world, "Cube"), 3u);
    // The size is asserted because the loop indexes the loaded places by the saved ones.
    ASSERT_EQ(SaveHandler::Registry(world).size(), 3u);
    const std::vector<Vector3> loaded = CubePlaces(world);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_LT(glm::length(loaded[i] - saved[i]), 0.02f) << "cube " << i;
        // The point is the spawner's drop position. A saved cube must lie at least half a unit
        // away, so one recreated there and never moved to its saved place would fail the check
        // above.
        EXPECT_GT(glm::length(saved[i] - Vector3(0.0f, 4.0f, 2.2f)), 0.5f)
            << "cube " << i << " had fallen from the spawner: the check proves nothing";
    }
}

TEST_F(Sample, ForceWithThreeEnemiesAndIndexFourPushesTheOneAtPositionOne) {
    PushMe& push = *world.FindObjectOfType<PushMe>();
    // The index isn't wrapped when it is advanced: four presses give 4. The push wraps it, and 4
    // modulo 3 enemies is position 1.
    for (int i = 0; i < 4; ++i) {
        Press("Next");
    }
    ASSERT_EQ(push.CurIndex(), 4);
    // Reseeding right before the push lets a second generator with the same seed foretell its
    // draws. The first draw goes to x and the second to z, so the order of the two lines below
    // matters.
    world.GetRandom().Seed(7);
    Engine::Random expected(7);
    const float r1 = expected.Range(-1.0f, 1.0f);
    const float r2 = expected.Range(-1.0f, 1.0f);

    Press("Force");
    Step(2);  // a physics step, which carries the torque

    const std::vector<Engine::Ref<SomeEnemy>> enemies = Enemies();
    const Vector3 pushed = enemies[1]->GetComponent<Engine::Rigidbody>()->Velocity();
    EXPECT_GT(pushed.y, push.amount - 0.5f) << "amount upwards, less a step of gravity";
    // The sideways speed is the amount times a draw between -1 and 1; with a draw of 0.5 it is
    // half the amount. The tolerance leaves room for what the physics steps change.
    EXPECT_NEAR(pushed.x, push.amount * r1, 0.3f);
    EXPECT_NEAR(pushed.z, push.amount * r2, 0.3f);
    EXPECT_GT(glm::length(enemies[1]->GetComponent<Engine::Rigidbody>()->AngularVelocity()), 0.1f)
        << "and spun";
    // The enemies at positions 0 and 2 must stay nearly at rest, which shows that the push reached
    // one enemy only.
    for (const std::size_t other : {0u, 2u}) {
        EXPECT_LT(glm::length(enemies[other]->GetComponent<Engine::Rigidbody>()->Velocity()), 0.2f)
            << other;
    }
}

TEST_F(Sample, TheOlderEnemyDataGivesHealth99) {
    // This older form is given a position and no health; loading it sets 99, which differs from
    // the untouched 100.
    auto older = std::make_shared<SomeEnemy::MySaveData>();
    older->transform.pos.Set(Vector3(-3.0f, 0.0f, 2.0f));
    auto snapshot = std::make_shared<SaveHandler::SaveData>();
    // Entries are matched to the scene's objects by position, so this single one goes to the first
    // enemy and the others keep their starting values.
    snapshot->staticObjSaveDatas = {older};
    // The file is written directly, as a save from the scene would store the current form.
    ObjectGraph::WriteFile(Snapshot(), snapshot);

    PressLoad();

    const std::vector<Engine::Ref<SomeEnemy>> enemies = Enemies();
    EXPECT_EQ(enemies[0]->health, 99.0f);
    EXPECT_LT(glm::length(enemies[0]->GetTransform().Position() - Vector3(-3.0f, 0.0f, 2.0f)),
              0.05f);
    EXPECT_EQ(enemies[1]->health, 100.0f) << "no entry for it";
}

TEST_F(Sample, TheStaticObjectsAreEverySavableThingUnderTheLevelInactiveOnesToo) {
    // The third enemy is switched off and must still be found at its place, between the other
    // enemies and the spawner.
    Enemies()[2]->GetGameObject().SetActive(false);
    const std::vector<Stowhold::SaveLoadRef> found = CallSaveLoad::me->StaticObjects();
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].GetComponent()->Name(), "Enemy 1");
    EXPECT_EQ(found[2].GetComponent()->Name(), "Enemy 3");
    EXPECT_EQ(found[3].GetComponent()->Name(), "Spawner");
}

TEST_F(Sample, ADamagedSnapshotIsReportedAndTheSampleGoesOn) {
    Press("SaveButton");
    std::string bytes = Testing::ReadBytes(Snapshot());
    // XOR with a nonzero value always changes the byte while the file's length stays the same, so
    // the damage shows in the contents alone.
    bytes[bytes.size() / 2] ^= 0x5A;
    Testing::WriteBytes(Snapshot(), bytes);

    PressLoad();

    const std::vector<std::string> errors = world.GetLog().Messages(Engine::LogLevel::Error);
    // The load must log exactly one error, which names the file, the failed checksum and the
    // reporting component.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MySavegame.bin"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("checksum"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Stowhold.CallSaveLoad"), std::string::npos) << errors[0];
    // The fresh scene runs on, and saving works again; the damaged snapshot is kept aside, not
    // overwritten.
    Step(10);
    EXPECT_EQ(Enemies().size(), 3u);
    // This save meets the damaged file at its path and must move it aside first. The copy has to
    // match the damaged bytes exactly, and a second error names where it went.
    Press("SaveButton");
    const std::vector<std::filesystem::path> copies = Brennock::JsonSS::DamagedCopies(Snapshot());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Testing::ReadBytes(copies[0]), bytes);
    ASSERT_EQ(world.GetLog().Messages(Engine::LogLevel::Error).size(), 2u);
    EXPECT_NE(world.GetLog().Messages(Engine::LogLevel::Error)[1].find(copies[0].string()),
              std::string::npos);
    PressLoad();
    // Still two errors: the new snapshot loaded without adding a third.
    EXPECT_EQ(world.GetLog().Messages(Engine::LogLevel::Error).size(), 2u);
}

// ---- The components on their own --------------------------------------------------------

class SampleParts : public Testing::SnapshotTest {};

TEST_F(SampleParts, ACubeKeepsItsPlacementAndMotionAndTakesOnlyItsOwnData) {
    Engine::GameObject& object = world.CreateObject("Cube");
    auto& body = object.AddComponent<Engine::Rigidbody>();
    auto& cube = object.AddComponent<Stowhold::SomeCube>();
    object.GetTransform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    body.SetVelocity(Vector3(0.5f, -1.0f, 2.0f));
    body.SetAngularVelocity(Vector3(0.0f, 3.0f, 0.0f));
    const std::shared_ptr<BinaryObject> data = cube.GetSaveData();

    // Everything is set to zero after the data was taken, so values that return can only come from
    // Load. It also shows that the data doesn't follow the live object.
    object.GetTransform().SetPosition(Vector3(0.0f));
    body.SetVelocity(Vector3(0.0f));
    body.SetAngularVelocity(Vector3(0.0f));
    // Null and another component's data must leave the cube as it is, without an error being
    // logged.
    cube.Load(nullptr);
    cube.Load(std::make_shared<SomeSpawner::MySaveData>());
    EXPECT_EQ(object.GetTransform().Position(), Vector3(0.0f));
    cube.Load(data);
    EXPECT_EQ(object.GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.Velocity(), Vector3(0.5f, -1.0f, 2.0f));
    EXPECT_EQ(body.AngularVelocity(), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(SampleParts, AnEnemyTakesBothDataFormsAndNothingElse) {
    SomeEnemy& enemy = world.CreateObject("Enemy").AddComponent<SomeEnemy>();
    enemy.GetTransform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));

    enemy.Load(nullptr);
    EXPECT_EQ(enemy.health, 100.0f);
    EXPECT_EQ(enemy.GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));

    enemy.Load(std::make_shared<SomeSpawner::MySaveData>());
    // Just one error after both calls: null is passed over in silence, while foreign data is
    // reported. Neither changes the enemy.
    EXPECT_EQ(Errors("Heeeeelp!!"), 1u);
    EXPECT_EQ(enemy.health, 100.0f);
    EXPECT_EQ(enemy.GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));

    auto current = std::make_shared<SomeEnemy::MySaveData02>();
    current->transform.pos.Set(Vector3(4.0f, 5.0f, 6.0f));
    current->transform.scale.Set(Vector3(2.0f));
    current->health = 12.5f;
    enemy.Load(current);
    EXPECT_EQ(enemy.health, 12.5f);
    EXPECT_EQ(enemy.GetTransform().Position(), Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(enemy.GetTransform().LocalScale(), Vector3(2.0f));

    // The cast gives null for any other type, so the assertion checks that saving produces the
    // current form even though Load accepts the older one too.
    const auto saved = std::dynamic_pointer_cast<SomeEnemy::MySaveData02>(enemy.GetSaveData());
    ASSERT_NE(saved, nullptr) << "the current form";
    EXPECT_EQ(saved->health, 12.5f);
    EXPECT_EQ(saved->transform, current->transform);
}

TEST_F(SampleParts, ASpawnerTakesOnlyItsOwnData) {
    SomeSpawner& spawner = world.CreateObject("Spawner").AddComponent<SomeSpawner>();
    auto data = std::make_shared<SomeSpawner::MySaveData>();
    data->alreadySpawned = true;
    // Foreign data and null come first, while the flag is still false, so a wrong acceptance would
    // show. Unlike an enemy, the spawner logs no error for foreign data.
    spawner.Load(std::make_shared<SomeEnemy::MySaveData02>());
    spawner.Load(nullptr);
    EXPECT_FALSE(spawner.AlreadySpawned());
    spawner.Load(data);
    EXPECT_TRUE(spawner.AlreadySpawned());
    EXPECT_TRUE(
        std::dynamic_pointer_cast<SomeSpawner::MySaveData>(spawner.GetSaveData())->alreadySpawned);
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(SampleParts, ForceWithoutEnemiesOrWithoutARigidBodyDoesNothing) {
    // The loaded world holds the pusher alone: the first push finds no enemy, the second an enemy
    // without a rigid body, and AddCube no spawner.
    world.LoadScene([](Engine::World& w) { w.CreateObject("Pusher").AddComponent<PushMe>(); });
    PushMe& push = *world.FindObjectOfType<PushMe>();
    world.GetRandom().Seed(3);
    push.Force();
    world.CreateObject("Enemy").AddComponent<SomeEnemy>();
    push.Force();
    push.AddCube();
    // The next value equals the first one of a fresh generator with the same seed, which it
    // couldn't be expected to do had any of the calls drawn a number.
    EXPECT_EQ(world.GetRandom().Value(), Engine::Random(3).Value()) << "nothing was drawn";
    EXPECT_EQ(AllErrors(), 0u);
}

// With no level in the scene the list is empty rather than an error, and the snapshot path can
// still be asked for.
TEST_F(SampleParts, WithoutTheLevelThereAreNoStaticObjects) {
    world.LoadScene(
        [](Engine::World& w) { w.CreateObject("SaveLoad").AddComponent<CallSaveLoad>(); });
    EXPECT_TRUE(CallSaveLoad::me->StaticObjects().empty());
    EXPECT_EQ(CallSaveLoad::me->SnapshotPath(), Persistent() / "MySavegame.bin");
}

}  // namespace
