/*
 * Checks how the colours of the sides travel from the owner pool to the materials. The pool holds
 * the colour of each side and raises a static event when one changes; a colour changer takes its
 * side's colour and writes it to its renderers' own material copies. Each test builds a small
 * world of its own, with fields set by name through reflection where a scene would supply them.
 * The last test covers how the pool's single instance is found, lost and found again.
 */
#include <gtest/gtest.h>

#include "core/ColorChanger.h"
#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using Engine::Color;
using Engine::World;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct OwnersTest : ::testing::Test {
    World world;
    // One material is shared by the renderers made here, so a changer that wrote to it directly
    // would recolour the others as well.
    std::shared_ptr<Engine::Material> shared = std::make_shared<Engine::Material>("Toon");

    OwnerPool& MakePool(std::vector<Owner> owners) {
        OwnerPool& pool = world.CreateObject("Pool").AddComponent<OwnerPool>();
        Engine::SetField(pool, "Owners", std::move(owners));
        return pool;
    }

    Engine::Renderer& MakeRenderer(const char* name) {
        auto& renderer = world.CreateObject(name).AddComponent<Engine::Renderer>();
        renderer.SetSharedMaterials({shared});
        return renderer;
    }

    Vitrok::ColorChanger& MakeChanger(E_Owner owner, std::initializer_list<Engine::Object*> renderers) {
        auto& changer = world.CreateObject("Model").AddComponent<Vitrok::ColorChanger>();
        // Side and renderers are set before any frame runs, so the changer's first frame already
        // finds them.
        Engine::SetField(changer, "_owner", owner);
        Engine::SetRefs(changer, "_renderers", renderers);
        return changer;
    }
};

TEST_F(OwnersTest, GetColorReadsTheFirstMatchingEntryAndWhiteForAMissingSide) {
    // The player's side is listed twice on purpose: red comes first and wins. SetColorTo must
    // change that same entry, or the read after it would still give red.
    OwnerPool& pool = MakePool({{E_Owner::player, kRed}, {E_Owner::bot, kBlue}, {E_Owner::player, kBlue}});
    EXPECT_EQ(pool.GetColor(E_Owner::player), kRed);
    EXPECT_EQ(pool.GetColor(E_Owner::neutral), Color::White());

    int raised = 0;
    auto listening = OwnerPool::OnColorChange.Listen([&] { ++raised; });
    pool.SetColorTo(E_Owner::player, kBlue);
    EXPECT_EQ(pool.GetColor(E_Owner::player), kBlue);
    EXPECT_EQ(raised, 1);
    // For a side without an entry, the write does nothing: no entry appears and the event is not
    // raised, so the count stays at 1.
    pool.SetColorTo(E_Owner::neutral, kRed);
    EXPECT_EQ(pool.GetColor(E_Owner::neutral), Color::White()) << "a missing side is not added";
    EXPECT_EQ(raised, 1);
}

TEST_F(OwnersTest, ColorChangerWritesThreePropertiesOnItsOwnCopiesAndSkipsEmptyEntries) {
    MakePool({{E_Owner::player, kRed}});
    Engine::Renderer& renderer = MakeRenderer("Body");
    Engine::Renderer& other = MakeRenderer("Other");
    // The empty entry stands before the real one, so the test fails if the changer stops at it
    // instead of going on.
    auto& changer = MakeChanger(E_Owner::player, {nullptr, &renderer});
    changer.UpdateColor(0.5f);
    const Engine::Material& material = renderer.OwnMaterial();
    EXPECT_EQ(material.GetColor("_BaseColor"), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(material.GetColor("_HColor"), (Color{1, 0, 0, 0.5f}));
    // The shade is the colour times 0.3, alpha included: (1, 0, 0, 0.5) becomes (0.3, 0, 0, 0.15).
    const Color shaded = material.GetColor("_SColor");
    EXPECT_FLOAT_EQ(shaded.r, 0.3f);
    EXPECT_FLOAT_EQ(shaded.g, 0.0f);
    EXPECT_FLOAT_EQ(shaded.a, 0.15f) << "the shaded side is darkened in all four channels";
    EXPECT_FALSE(other.SharedMaterial()->HasColor("_BaseColor")) << "other renderers keep the shared material";
}

TEST_F(OwnersTest, ColorsAtItsFirstFrameAndFollowsColourChangesWhileActive) {
    OwnerPool& pool = MakePool({{E_Owner::player, kRed}});
    Engine::Renderer& shown = MakeRenderer("Shown");
    Engine::Renderer& hidden = MakeRenderer("Hidden");
    auto& active = MakeChanger(E_Owner::player, {&shown});
    auto& inactive = MakeChanger(E_Owner::player, {&hidden});
    world.Step(0.02f);
    EXPECT_EQ(shown.OwnMaterial().GetColor("_BaseColor"), kRed);

    active.SetAlpha(0.5f);
    inactive.GetGameObject().SetActive(false);
    // No step follows, so the active changer must react within this call. It takes the new colour
    // whole, and the alpha of 0.5 set above gives way to blue's own 1.
    pool.SetColorTo(E_Owner::player, kBlue);
    EXPECT_EQ(shown.OwnMaterial().GetColor("_BaseColor"), kBlue) << "the colour's own alpha returns";
    EXPECT_EQ(hidden.OwnMaterial().GetColor("_BaseColor"), kRed) << "an inactive changer keeps its old colours";
    // Setting the side it already has still reads the pool again and recolours at once, even while
    // the object is inactive. This is how a changer catches up on a colour change it missed.
    inactive.SetOwner(E_Owner::player);
    EXPECT_EQ(hidden.OwnMaterial().GetColor("_BaseColor"), kBlue);
}

TEST_F(OwnersTest, SingletonIsFoundOnFirstUseAndLogsNullWhileThereIsNone) {
    world.GetLog().SetSink({});
    EXPECT_FALSE(OwnerPool::Instance());
    // The second read repeats the search, because a failed one is not remembered; that gives the
    // two log entries counted below.
    EXPECT_FALSE(OwnerPool::Instance());
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "NULL"), 2u) << "every read searches again";

    Engine::GameObject& hidden = world.CreateObject("Hidden pool");
    hidden.AddComponent<OwnerPool>();
    hidden.SetActive(false);
    EXPECT_FALSE(OwnerPool::Instance()) << "inactive objects are not searched";

    OwnerPool& pool = MakePool({});
    EXPECT_EQ(OwnerPool::Instance().Get(), &pool);
    world.Destroy(pool.GetGameObject());
    // The destruction is carried through by this step. The hidden pool is activated afterwards and
    // is then the one left to find.
    world.Step(0.02f);
    hidden.SetActive(true);
    EXPECT_EQ(OwnerPool::Instance().Get(), hidden.GetComponent<OwnerPool>().Get())
        << "a destroyed instance is found again";
}

}  // namespace
