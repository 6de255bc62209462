/*
 * Turns stored texts into copies of a template and checks both the copies' fields and their
 * number. The fixture registers a template with the recognisable values 40, 41 and 42 and loads a
 * scene with a factory that points at it. The tests then save ordinary scene objects through the
 * factory, or write a file by hand, and load by identifier. A template value seen in a copy means
 * that nothing was loaded into that field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "store/FabricGO.h"
#include "store/JsonSS.h"
#include "tests/store/StoreComponents.h"
#include "tests/store/StoreFixture.h"

namespace {

using Brennock::JsonSS::FabricGO;
using Testing::GameInventory;
using Testing::Inventory;

// A factory in the scene whose template carries two stored components, with values of its own.
class Factory : public Testing::StoreTest {
protected:
    Factory() {
        Engine::GameObject& stored = world.CreateTemplate("Crate");
        stored.GetTransform().SetLocalPosition(Engine::Vector3(1.0f, 2.0f, 3.0f));
        Inventory& inventory = stored.AddComponent<Inventory>();
        inventory.a = 40;
        inventory.b = 41;
        stored.AddComponent<GameInventory>().a = 42;
        // The scene callback reads crate and sets factory, so the template has to exist before
        // LoadScene, and factory is usable only once the scene has loaded.
        crate = stored;
        world.LoadScene([this](Engine::World& w) {
            factory = &w.CreateObject("Factory").AddComponent<FabricGO>();
            factory->Template = crate;
        });
    }

    // A scene object like the template's, with its own values.
    Inventory& Original(int a, int b) {
        Engine::GameObject& object = world.CreateObject("Original");
        Inventory& inventory = object.AddComponent<Inventory>();
        inventory.a = a;
        inventory.b = b;
        // The sum gives the second component a value of its own to check: 3 and 33 store 36. The
        // name "Original" keeps these objects out of Copies().
        object.AddComponent<GameInventory>().b = a + b;
        return inventory;
    }

    std::size_t Copies() const {
        std::size_t count = 0;
        for (const Engine::GameObject* root : world.Roots()) {
            // The comparison adds 0 or 1. The template shares the name prefix but is not among the
            // roots, as the tests that expect 0 show.
            count += root->Name().starts_with("Crate");
        }
        return count;
    }

    Engine::Ref<Engine::GameObject> crate;
    FabricGO* factory = nullptr;
};

TEST_F(Factory, LoadObjectFillsEveryComponentOfOneCopy) {
    factory->SaveObject("one", Original(3, 33));

    const Engine::Ref<Engine::GameObject> copy = factory->LoadObject("one");
    ASSERT_TRUE(copy);
    EXPECT_EQ(Copies(), 1u);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->GetComponent<Inventory>()->a, 3);
    EXPECT_EQ(copy->GetComponent<Inventory>()->b, 33);
    EXPECT_EQ(copy->GetComponent<GameInventory>()->b, 36);
    EXPECT_EQ(copy->GetTransform().Position(), Engine::Vector3(1.0f, 2.0f, 3.0f))
        << "placed as the template is";
}

TEST_F(Factory, LoadObjectWithNothingStoredMakesOneCopyWithTheTemplatesValues) {
    const Engine::Ref<Engine::GameObject> copy = factory->LoadObject("never");
    ASSERT_TRUE(copy);
    EXPECT_EQ(Copies(), 1u);
    EXPECT_EQ(copy->GetComponent<Inventory>()->a, 40);
    EXPECT_EQ(copy->GetComponent<Inventory>()->b, 41);
    EXPECT_EQ(copy->GetComponent<GameInventory>()->a, 42);
}

TEST_F(Factory, SaveObjectsThenLoadObjectsMakesOneCopyPerObjectInSavedOrder) {
    factory->SaveObjects("row", {&Original(1, 2), &Original(3, 4), &Original(5, 6)});

    const std::vector<Engine::Ref<Engine::GameObject>> copies = factory->LoadObjects("row");
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(Copies(), 3u);
    // Copy i comes from the pair (2i+1, 2i+2): for i = 1 that is 3 and 4, and their sum 7 is in
    // the second component.
    for (int i = 0; i < 3; ++i) {
        const Inventory& inventory = *copies[i]->GetComponent<Inventory>();
        EXPECT_EQ(inventory.a, 2 * i + 1) << i;
        EXPECT_EQ(inventory.b, 2 * i + 2) << i;
        EXPECT_EQ(copies[i]->GetComponent<GameInventory>()->b, 4 * i + 3) << i;
    }
}

TEST_F(Factory, LoadObjectsOnAnIdentifierSavedAsOneObjectMakesNoCopy) {
    factory->SaveObject("single", Original(7, 8));
    EXPECT_TRUE(factory->LoadObjects("single").empty());
    EXPECT_TRUE(factory->LoadObjects("never").empty());
    EXPECT_EQ(Copies(), 0u);
}

TEST_F(Factory, ACorruptFileLeavesTheCopyWithTheTemplatesValues) {
    // The copy is made even though its file cannot be read, and the failure is logged once as an
    // error, not thrown.
    Testing::WriteFile(PathOf("bad"), "not base64 at all");
    const Engine::Ref<Engine::GameObject> copy = factory->LoadObject("bad");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Inventory>()->a, 40);
    EXPECT_EQ(Errors("Datafile is corrupted!"), 1u);
}

TEST_F(Factory, ATemplateWithoutComponentsIsAConfigurationError) {
    // Nothing is stored under "never", so the exception can only come from the template. No
    // half-made copy may stay in the scene.
    factory->Template = world.CreateTemplate("Empty");
    try {
        factory->LoadObject("never");
        FAIL() << "no error";
    } catch (const Engine::EngineError& error) {
        EXPECT_NE(std::string(error.what()).find("has no component"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Copies(), 0u);
}

}  // namespace
