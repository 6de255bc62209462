#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {
class GameObject;
class Material;
class World;
}  // namespace Engine

namespace Vitrok::Platform {

struct CharacterPose;

// How one item is shaded; the numbers are what the shader reads.
enum class Look : int {
    Toon = 0,    // hard step from the lit to the shaded colour, soft rim
    Unlit = 1,   // the lit colour as it is
    Water = 2,   // flat colour with the foam texture laid over it by the texture's alpha
    Glass = 3,   // see-through, with a glint and brighter edges
    Shadow = 4,  // a soft dark blob on the ground
};

// What the shader receives for one drawn item, laid out as the instance buffer holds it.
struct InstanceData {
    Engine::Matrix4 model{1.0f};
    Engine::Vector4 lit{1.0f};     // colour of the lit side; alpha = the item's opacity
    Engine::Vector4 shaded{1.0f};  // colour of the shaded side
    Engine::Vector4 uv{1.0f, 1.0f, 0.0f, 0.0f};  // main texture scale (xy) and offset (zw)
    Engine::Vector4 look{0.0f};                  // x: the Look
};

struct DrawItem {
    InstanceData data;
    Engine::MeshShape mesh = Engine::MeshShape::Cube;
    int texture = -1;    // index into SceneView::textures, -1 for none
    float depth = 0.0f;  // distance in front of the camera, for sorting see-through items
};

// Everything the renderer draws in one frame, read from the world. Clearing keeps the
// storage, so that gathering every frame does not allocate once it has grown.
struct SceneView {
    bool hasCamera = false;
    Engine::Matrix4 view{1.0f};
    Engine::Matrix4 projection{1.0f};
    Engine::Vector3 cameraPosition{0.0f};
    Engine::Color background{0.55f, 0.78f, 0.95f, 1.0f};
    Engine::Vector3 lightDirection = glm::normalize(Engine::Vector3(0.3f, -1.0f, 0.6f));
    Engine::Color lightColor = Engine::Color::White();

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> shadows;
    std::vector<DrawItem> transparent;  // back to front once gathered
    std::vector<std::shared_ptr<Engine::Texture>> textures;

    void Clear();
};

// Reads the loaded scene of a world into a SceneView without changing anything in it: the
// first active camera and light, every enabled renderer on an object active in the hierarchy
// (each material slot draws the renderer's shape once, in order), playing particle bursts, and
// characters posed from their animators.
class SceneGatherer {
public:
    // Water shows `foam`, made here when none is given (see MakeFoamTexture).
    explicit SceneGatherer(std::shared_ptr<Engine::Texture> foam = nullptr);

    // `aspect` is the width of the image over its height.
    void Gather(const Engine::World& world, float aspect, SceneView& view);

    // The texture water without a main texture of its own is drawn with.
    const std::shared_ptr<Engine::Texture>& DefaultFoam() const { return _foam; }

private:
    void FindCameraAndLight(const Engine::GameObject& object, SceneView& view);
    void Visit(const Engine::GameObject& object, const Engine::Matrix4& parent,
               const CharacterPose* pose, SceneView& view);
    void AddRenderer(const Engine::GameObject& object, const Engine::Matrix4& world,
                     SceneView& view);
    void AddMaterial(const Engine::Material& material, Engine::MeshShape mesh,
                     const Engine::Matrix4& world, SceneView& view);
    void AddParticles(const Engine::GameObject& object, const Engine::Matrix4& world,
                      SceneView& view);
    void AddShadow(const Engine::Matrix4& world, float height, SceneView& view);
    int TextureIndex(const std::shared_ptr<Engine::Texture>& texture, SceneView& view) const;
    void SortSeeThrough(SceneView& view) const;

    std::shared_ptr<Engine::Texture> _foam;
    double _gameTime = 0.0;
    double _unscaledTime = 0.0;
    bool _foundLight = false;
};

}  // namespace Vitrok::Platform
