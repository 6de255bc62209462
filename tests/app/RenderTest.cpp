/*
 * Draws small scenes and compares single pixels with colours worked out by hand. Each test fills
 * the world inside LoadScene, using Stage for camera and light and Shape with Paint for the things
 * to be seen, then calls Render and reads the picture through At. Expected turns a material colour
 * into the pixel it should give, and Near allows a small difference. At must come after Render,
 * and a pixel needed for comparison with a later picture has to be kept before rendering again.
 */
#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;
using Testing::Near;

class Rendering : public Testing::DisplayTest {
protected:
    // A camera ten units back looking along +z, and a light travelling along `light`.
    void Stage(const Vector3& light) {
        GameObject& camera = world.CreateObject("Camera");
        camera.GetTransform().SetPosition(Vector3(0, 0, -10));
        auto& lens = camera.AddComponent<Engine::Camera>();
        lens.fieldOfView = 30.0f;
        lens.background = background;
        GameObject& sun = world.CreateObject("Sun");
        // The light travels along its object's forward direction, so turning that direction onto
        // `light` aims it.
        sun.GetTransform().SetRotation(Engine::LookRotation(light));
        sun.AddComponent<Engine::Light>();
    }
    // Returns the object so that a test can go on to turn it, deactivate it or reach its renderer.
    // The material is shared, not copied, so one can serve several shapes and be changed after the
    // scene is built.
    GameObject& Shape(Engine::MeshShape shape, const Vector3& position, const Vector3& scale,
                      std::shared_ptr<Engine::Material> material) {
        GameObject& object = world.CreateObject("Shape");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& renderer = object.AddComponent<Engine::Renderer>();
        renderer.SetMesh(Engine::Mesh::Of(shape));
        renderer.SetSharedMaterials({std::move(material)});
        return object;
    }
    // Static, so that lambdas that capture nothing can call it. Tests for which the lit and shaded
    // colours do not matter pass white for both.
    static std::shared_ptr<Engine::Material> Paint(Engine::Shading shading, const Color& base,
                                                   const Color& lit, const Color& shaded) {
        auto material = std::make_shared<Engine::Material>("Paint", shading);
        material->SetColor("_BaseColor", base);
        material->SetColor("_HColor", lit);
        material->SetColor("_SColor", shaded);
        return material;
    }

    const Color background{0.2f, 0.3f, 0.4f, 1.0f};
    static constexpr int kCentre = kSize / 2;
};

TEST_F(Rendering, AToonCubeShowsItsLitAndItsShadedColourWithAHardStep) {
    world.LoadScene([this](Engine::World&) {
        // Light from the left: faces turned left are lit, faces turned right are shaded.
        Stage(Vector3(1, 0, 0));
        // Turned by 45 degrees, the cube points a vertical edge at the camera and shows two faces,
        // one on each side of the centre. The light travels along +x, so the left face looks
        // towards it and the right face away.
        GameObject& cube =
            Shape(Engine::MeshShape::Cube, Vector3(0), Vector3(2.5f),
                  Paint(Engine::Shading::Toon, Color{1.0f, 0.5f, 1.0f, 1.0f},
                        Color{1.0f, 1.0f, 0.5f, 1.0f}, Color{0.4f, 0.4f, 0.4f, 1.0f}));
        cube.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), Engine::kUp));
    });
    Render();
    // Channel by channel: (1, 0.5, 1) times (1, 1, 0.5) gives (1, 0.5, 0.5). Halving a different
    // channel in each colour makes a missing factor visible.
    EXPECT_TRUE(Near(At(kCentre - 20, kCentre), Expected(Color{1.0f, 0.5f, 0.5f, 1})))
        << "lit side: base x _HColor";
    // The same base times 0.4 gives (0.4, 0.2, 0.4).
    EXPECT_TRUE(Near(At(kCentre + 20, kCentre), Expected(Color{0.4f, 0.2f, 0.4f, 1})))
        << "shaded side: base x _SColor";
    // The step is hard: a few pixels across the edge it is one colour or the other.
    EXPECT_TRUE(Near(At(kCentre - 3, kCentre), At(kCentre - 20, kCentre)));
    // Compared with the face's own colour further out, so a gradual change from lit to shaded
    // would fail here even if both ends were right.
    EXPECT_TRUE(Near(At(kCentre + 3, kCentre), At(kCentre + 20, kCentre)));
    EXPECT_TRUE(Near(At(kCentre, 3), Expected(background), 6)) << "sky at the top";
}

TEST_F(Rendering, GlassOverARedCubeShowsTheBlendWhereverItIsListed) {
    world.LoadScene([this](Engine::World&) {
        Stage(Vector3(0, 0, 1));
        // Listed before the cube: see-through things are drawn after opaque ones all the same.
        Shape(Engine::MeshShape::Quad, Vector3(0, 0, 0), Vector3(3.0f),
              Paint(Engine::Shading::Transparent, Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 1},
                    Color{1, 1, 1, 1}));
        Shape(
            Engine::MeshShape::Cube, Vector3(0, 0, 3), Vector3(3.0f),
            Paint(Engine::Shading::Unlit, Color{1, 0, 0, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}));
    });
    Render();
    // Half white over red: red stays 0.5 + 0.5 = 1, while green and blue become 0.5 + 0 = 0.5. If
    // the cube were drawn last, or hidden by the depth of the glass, the result would differ.
    EXPECT_TRUE(Near(At(kCentre, kCentre), Expected(Color{1.0f, 0.5f, 0.5f, 1}), 4));
}

TEST_F(Rendering, SeeThroughThingsAreDrawnBackToFront) {
    world.LoadScene([this](Engine::World&) {
        Stage(Vector3(0, 0, 1));
        const auto glass = [](const Color& color) {
            return Paint(Engine::Shading::Transparent, color, Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
        };
        // The nearer pane is listed first on purpose. Drawn in listed order, green and then blue
        // over white would end at (0.25, 0.5, 0.75), with green and blue swapped against the
        // expected colour.
        Shape(Engine::MeshShape::Quad, Vector3(0, 0, 0), Vector3(3.0f),
              glass(Color{0, 1, 0, 0.5f}));
        Shape(Engine::MeshShape::Quad, Vector3(0, 0, 1), Vector3(3.0f),
              glass(Color{0, 0, 1, 0.5f}));
        Shape(
            Engine::MeshShape::Cube, Vector3(0, 0, 3), Vector3(3.0f),
            Paint(Engine::Shading::Unlit, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}));
    });
    Render();
    // White, then blue over it, then green nearest: (1/4, 1/2 + 1/4, 1/4 + 1/4).
    EXPECT_TRUE(Near(At(kCentre, kCentre), Expected(Color{0.25f, 0.75f, 0.5f, 1}), 4));
}

TEST_F(Rendering, PaintedGlassShowsItsPainterAndUnpaintedGlassLetsTheSceneThrough) {
    world.LoadScene([this](Engine::World&) {
        Stage(Vector3(0, 0, 1));
        // The panes reach from -2.2 to -0.2 and from 0.2 to 2.2, so they do not overlap, and the
        // wide black wall stands behind both.
        Shape(Engine::MeshShape::Quad, Vector3(-1.2f, 0, 0), Vector3(2.0f),
              Paint(Engine::Shading::Transparent, Color{0.2f, 0.5f, 1.0f, 0.75f},
                    Color{0.2f, 0.5f, 1.0f, 0.75f}, Color{0.2f, 0.5f, 1.0f, 0.75f}));
        Shape(Engine::MeshShape::Quad, Vector3(1.2f, 0, 0), Vector3(2.0f),
              Paint(Engine::Shading::Transparent, Color{0.9f, 0.95f, 1.0f, 0.25f},
                    Color{1, 1, 1, 1}, Color{1, 1, 1, 1}));
        Shape(
            Engine::MeshShape::Cube, Vector3(0, 0, 3), Vector3(6.0f, 3.0f, 1.0f),
            Paint(Engine::Shading::Unlit, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}));
    });
    Render();
    const Testing::Rgb painted = At(kCentre - 36, kCentre);
    const Testing::Rgb clear = At(kCentre + 36, kCentre);
    EXPECT_GT(painted.b, painted.r + 60) << "blue glass reads blue";
    // Plain blending of a quarter of the pale pane over black gives about (57, 61, 64), a sum near
    // 182: well under this limit, with red still above the 20 asked for below.
    EXPECT_LT(clear.r + clear.g + clear.b, 3 * 100) << "the dark wall behind still shows";
    EXPECT_GT(clear.r, 20) << "but through a pale pane";
}

TEST_F(Rendering, WaterScrollsItsTextureByTheOffset) {
    // Kept outside the scene builder so that the test can move the texture between two renders
    // without building the scene again.
    std::shared_ptr<Engine::Material> water;
    world.LoadScene([&](Engine::World&) {
        Stage(Vector3(0, 0, 1));
        water = Paint(Engine::Shading::Water, Color{0.0f, 0.4f, 0.8f, 1}, Color{1, 1, 1, 1},
                      Color{1, 1, 1, 1});
        // Opaque black foam over the left half of the texture, none over the right.
        auto texture = std::make_shared<Engine::Texture>();
        texture->width = 8;
        texture->height = 8;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Columns 0 to 3 are opaque black, columns 4 to 7 have no alpha and let the
                // water's base colour show.
                texture->SetPixel(x, y, x < 4 ? Color{0, 0, 0, 1} : Color{1, 1, 1, 0});
            }
        }
        water->SetMainTexture(texture);
        Shape(Engine::MeshShape::Quad, Vector3(0), Vector3(4.0f), water);
    });
    Render();
    // Both pixels are taken now because the second Render replaces the picture.
    const Testing::Rgb leftBefore = At(kCentre - 20, kCentre);
    const Testing::Rgb rightBefore = At(kCentre + 20, kCentre);
    // Half the texture is four of its eight columns. A point at 0.25 now reads 0.75, and one at
    // 0.75 reads 1.25, which wraps round to 0.25.
    water->SetMainTextureOffset(Engine::Vector2(0.5f, 0.0f));
    Render();
    EXPECT_TRUE(Near(leftBefore, Testing::Rgb{0, 0, 0}, 6));
    EXPECT_TRUE(Near(rightBefore, Expected(Color{0.0f, 0.4f, 0.8f, 1}), 6));
    EXPECT_TRUE(Near(At(kCentre - 20, kCentre), rightBefore, 6)) << "half a turn swaps the halves";
    EXPECT_TRUE(Near(At(kCentre + 20, kCentre), leftBefore, 6));
}

TEST_F(Rendering, ADisabledRendererAndAnInactiveObjectShowNothing) {
    world.LoadScene([this](Engine::World&) {
        Stage(Vector3(0, 0, 1));
        const auto red =
            Paint(Engine::Shading::Unlit, Color{1, 0, 0, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
        // Two separate ways to hide a shape: here the object stays active and only its renderer is
        // off, below the renderer stays on and the object is inactive.
        Shape(Engine::MeshShape::Cube, Vector3(-1.5f, 0, 0), Vector3(1.0f), red)
            .GetComponent<Engine::Renderer>()
            ->SetEnabled(false);
        Shape(Engine::MeshShape::Cube, Vector3(1.5f, 0, 0), Vector3(1.0f), red).SetActive(false);
    });
    Render();
    // The cubes would cover -2 to -1 and 1 to 2, so the centre shows background even if one were
    // drawn by mistake.
    const Testing::Rgb sky = At(kCentre, kCentre);
    EXPECT_TRUE(Near(At(kCentre - 30, kCentre), sky));
    EXPECT_TRUE(Near(At(kCentre + 30, kCentre), sky));
    // Without this, a picture that was red all over would pass both comparisons.
    EXPECT_LT(sky.r, 200) << "not red";
}

}  // namespace
