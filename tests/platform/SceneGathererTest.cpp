/*
 * Checks what SceneGatherer makes of a world: lists of opaque and transparent draw items, shadow
 * casters, textures and the camera's matrices. Each test builds a small scene inside LoadScene,
 * calls Gather and reads the resulting SceneView. The fixture keeps one world, one gatherer and
 * one view, and each gathering writes into that same view. Animation and particle tests also
 * change component state between gatherings, to show that the result follows it.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/render/SceneGatherer.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;
using Vitrok::Platform::DrawItem;
using Vitrok::Platform::Look;
using Vitrok::Platform::SceneGatherer;
using Vitrok::Platform::SceneView;

// The highlight tint halves green and leaves red and blue alone, so a test can tell the lit colour
// from the plain base colour; the shadow tint takes each channel to a fifth.
std::shared_ptr<Engine::Material> Material(Engine::Shading shading, const Color& base) {
    auto material = std::make_shared<Engine::Material>("M", shading);
    material->SetColor("_BaseColor", base);
    material->SetColor("_HColor", Color{1.0f, 0.5f, 1.0f, 1.0f});
    material->SetColor("_SColor", Color{0.2f, 0.2f, 0.2f, 1.0f});
    return material;
}

class Gathering : public ::testing::Test {
protected:
    // The position is local to the parent, and a null parent leaves the cube at the root. One
    // renderer gets the whole material list, so the number of slots is the length of that list.
    GameObject& Cube(const std::string& name, const Vector3& position,
                     std::vector<std::shared_ptr<Engine::Material>> materials,
                     Engine::Transform* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetLocalPosition(position);
        auto& renderer = object.AddComponent<Engine::Renderer>();
        renderer.SetMesh(Engine::Mesh::Of(Engine::MeshShape::Cube));
        renderer.SetSharedMaterials(std::move(materials));
        return object;
    }
    void Camera() {
        GameObject& camera = world.CreateObject("Camera");
        // Ten units back on z, with the test cubes at z of 0 and more: a larger z is farther from
        // the camera. The sorting and projection tests count on this.
        camera.GetTransform().SetPosition(Vector3(0, 0, -10));
        camera.AddComponent<Engine::Camera>();
    }
    // The reference returned is to the shared view, so a later call changes what an earlier result
    // shows. Read or copy what you need before gathering again.
    const SceneView& Gather(float aspect = 1.0f) {
        gatherer.Gather(world, aspect, view);
        return view;
    }

    Engine::World world;
    SceneGatherer gatherer;
    SceneView view;
};

TEST_F(Gathering, EachMaterialSlotOfEachShownRendererIsOneItem) {
    world.LoadScene([this](Engine::World&) {
        Camera();
        const auto toon = Material(Engine::Shading::Toon, Color{0.5f, 1.0f, 0.8f, 1.0f});
        // One material in two slots must still give two items, so the count follows slots and not
        // distinct materials.
        Cube("Two", Vector3(0), {toon, toon});
        Cube("Off", Vector3(0), {toon}).GetComponent<Engine::Renderer>()->SetEnabled(false);
        GameObject& hidden = world.CreateObject("Hidden");
        Cube("UnderHidden", Vector3(0), {toon}, &hidden.GetTransform());
        // The cube's own object and renderer stay enabled here; it must drop out because its
        // parent is inactive. Together with the disabled renderer above, that leaves the two items
        // of the first cube.
        hidden.SetActive(false);
    });
    const SceneView& seen = Gather();
    ASSERT_EQ(seen.opaque.size(), 2u);
    EXPECT_TRUE(seen.transparent.empty());
    const DrawItem& item = seen.opaque.front();
    // Lit: base × "_HColor"; shaded: base × "_SColor".
    EXPECT_NEAR(item.data.lit.r, 0.5f, 1e-6f);
    // Green is the channel that proves the tint: base 1.0 times 0.5 is 0.5, and in the shade 1.0
    // times 0.2 is 0.2. Red and blue come through the lit tint unchanged.
    EXPECT_NEAR(item.data.lit.g, 0.5f, 1e-6f);
    EXPECT_NEAR(item.data.lit.b, 0.8f, 1e-6f);
    EXPECT_NEAR(item.data.shaded.g, 0.2f, 1e-6f);
    EXPECT_EQ(item.data.look.x, float(Look::Toon));
}

TEST_F(Gathering, GlassAndFadedThingsAreSeeThroughAndSortedBackToFront) {
    world.LoadScene([this](Engine::World&) {
        Camera();
        Cube("Near", Vector3(0, 0, 0),
             {Material(Engine::Shading::Transparent, Color{1, 1, 1, 0.3f})});
        Cube("Far", Vector3(0, 0, 8),
             {Material(Engine::Shading::Transparent, Color{1, 1, 1, 0.3f})});
        // A toon material with alpha 0.5f belongs with the see-through items but keeps its toon
        // look, so the list is chosen by alpha as well as by shading.
        Cube("Phantom", Vector3(0, 0, 4), {Material(Engine::Shading::Toon, Color{1, 0, 0, 0.5f})});
        Cube("Solid", Vector3(0, 0, 2), {Material(Engine::Shading::Toon, Color{1, 0, 0, 1})});
    });
    const SceneView& seen = Gather();
    ASSERT_EQ(seen.transparent.size(), 3u);
    EXPECT_EQ(seen.opaque.size(), 1u);
    // Column 3 of the model matrix is the translation. From the camera at z -10 the cubes lie 18,
    // 14 and 10 units away, so the order is 8, 4, 0, although they were created as 0, 8, 4.
    EXPECT_FLOAT_EQ(seen.transparent[0].data.model[3].z, 8.0f);
    EXPECT_FLOAT_EQ(seen.transparent[1].data.model[3].z, 4.0f);
    EXPECT_FLOAT_EQ(seen.transparent[2].data.model[3].z, 0.0f);
    EXPECT_EQ(seen.transparent[0].data.look.x, float(Look::Glass));
    EXPECT_EQ(seen.transparent[1].data.look.x, float(Look::Toon));
}

TEST_F(Gathering, WaterWithoutATextureGetsTheFoamAndKeepsItsOffset) {
    world.LoadScene([this](Engine::World&) {
        Camera();
        auto water = Material(Engine::Shading::Water, Color{0, 0.5f, 1, 1});
        water->SetMainTextureOffset(Engine::Vector2(0.25f, 0.5f));
        water->SetMainTextureScale(Engine::Vector2(3.0f, 4.0f));
        Cube("Water", Vector3(0), {water});
    });
    const SceneView& seen = Gather();
    ASSERT_EQ(seen.opaque.size(), 1u);
    const DrawItem& item = seen.opaque.front();
    // The item's texture is an index into the view's texture list. This assert has to stop the
    // test on a negative one, because the cast below would turn it into a huge index.
    ASSERT_GE(item.texture, 0);
    EXPECT_EQ(seen.textures[static_cast<std::size_t>(item.texture)], gatherer.DefaultFoam());
    // The vector holds the scale in x and y and the offset in z and w.
    EXPECT_EQ(item.data.uv, Engine::Vector4(3.0f, 4.0f, 0.25f, 0.5f));
}

TEST_F(Gathering, TheCameraGivesTheViewAndTheAspectItsProjection) {
    // Gathered before any scene is loaded: a world without a camera must give a view that says so.
    EXPECT_FALSE(Gather().hasCamera);
    world.LoadScene([this](Engine::World&) { Camera(); });
    const SceneView& wide = Gather(2.0f);
    ASSERT_TRUE(wide.hasCamera);
    EXPECT_EQ(wide.cameraPosition, Vector3(0, 0, -10));
    // The point is one unit right, one up and ten ahead of the camera. With top at about 5.77, it
    // should land at y 0.173 and, as the aspect is 2, at x 0.087 after the division by w.
    const Engine::Vector4 ahead = wide.projection * wide.view * Engine::Vector4(1, 1, 0, 1);
    // 60° high: one unit up at ten units ahead is a little below the top; the width is halved.
    const float top = std::tan(glm::radians(30.0f)) * 10.0f;
    EXPECT_NEAR(ahead.y / ahead.w, 1.0f / top, 1e-4f);
    EXPECT_NEAR(ahead.x / ahead.w, 0.5f / top, 1e-4f);
    EXPECT_GT(ahead.z / ahead.w, -1.0f) << "in front of the camera, inside the depth range";
}

TEST_F(Gathering, PosesCharactersWhileDrawingOnlyAndShadowsThem) {
    Engine::Animator* animator = nullptr;
    GameObject* arm = nullptr;
    world.LoadScene([&](Engine::World& w) {
        Camera();
        GameObject& unit = w.CreateObject("Unit");
        animator = &unit.AddComponent<Engine::Animator>();
        GameObject& body = w.CreateObject("Body", &unit.GetTransform());
        body.GetTransform().SetLocalPosition(Vector3(0, 0.8f, 0));
        arm = &w.CreateObject("ArmR", &body.GetTransform());
        arm->GetTransform().SetLocalPosition(Vector3(0.4f, 0.6f, 0));
        Cube("Sleeve", Vector3(0, -0.3f, 0), {Material(Engine::Shading::Toon, Color{1, 1, 1, 1})},
             &arm->GetTransform());
    });
    world.Step(0.1f);
    // Gathers afresh on each call, so a changed animator parameter shows without another world
    // step. The sleeve is the one mesh in the scene, which makes it the front opaque item.
    const auto sleeveAt = [this] { return Engine::Vector3(Gather().opaque.front().data.model[3]); };
    animator->SetBool("Running", true);
    animator->SetBool("Died", true);
    // Unposed, the sleeve would be at height 0.8 + 0.6 - 0.3 = 1.1. Fallen it must be under 0.9,
    // and cheering it must be above 1.6, which is 0.2 over the shoulder at 1.4.
    const Vector3 fallen = sleeveAt();
    animator->SetBool("Died", false);
    animator->SetTrigger("Victory");
    const Vector3 cheering = sleeveAt();
    EXPECT_LT(fallen.y, 0.9f) << "a fallen unit lies low";
    EXPECT_GT(cheering.y, 1.4f + 0.2f) << "a cheering arm is raised above the shoulder";
    // The pose lives in the gathered matrices alone. If it were written back to the transforms,
    // game code that reads them would see animated values.
    EXPECT_EQ(arm->GetTransform().LocalRotation(), Engine::IdentityRotation())
        << "transforms stay untouched";
    EXPECT_EQ(Gather().shadows.size(), 1u);
}

TEST_F(Gathering, APlayingBurstIsItsParticlesUntilTheirLifetimeEnds) {
    Engine::ParticleSystem* burst = nullptr;
    world.LoadScene([&](Engine::World& w) {
        Camera();
        burst = &w.CreateObject("Panel").AddComponent<Engine::ParticleSystem>();
        burst->burstCount = 12;
        burst->lifetime = 0.5f;
    });
    EXPECT_TRUE(Gather().transparent.empty()) << "not played yet";
    burst->Play();
    world.Step(0.1f);
    EXPECT_EQ(Gather().transparent.size(), 12u);
    // The steps add up to 0.1 + 0.3 + 0.3 = 0.7 seconds, past the lifetime of 0.5.
    world.Step(0.3f);
    world.Step(0.3f);
    EXPECT_TRUE(Gather().transparent.empty()) << "lived out";
    // Played and stopped with no step between: stopping must remove the particles at once and not
    // let them live out their time.
    burst->Play();
    burst->Stop();
    EXPECT_TRUE(Gather().transparent.empty()) << "stopped";
}

}  // namespace
