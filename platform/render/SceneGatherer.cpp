/*
 * Turns the object tree of a world into flat draw lists for one frame. Gather resets the view,
 * notes the clock times and walks down from each root with Visit, which multiplies matrices on the
 * way, poses characters that have an Animator, and hands each object's components to the methods
 * that pick the camera and light and append draw items. Items refer to textures by index into a
 * list shared by the whole view. The see-through list is sorted last, because its depths need the
 * camera, which may turn up anywhere in the walk.
 */
#include "platform/render/SceneGatherer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "platform/render/CharacterPose.h"
#include "platform/render/FoamTexture.h"
#include "platform/render/ParticleBurst.h"

namespace Vitrok::Platform {

namespace {

using Engine::Color;
using Engine::Matrix4;
using Engine::Vector3;
using Engine::Vector4;

// The shaded side of a material that names none: a cool grey, so that it still reads as shade.
constexpr Color kDefaultShade{0.62f, 0.66f, 0.80f, 1.0f};
// Alpha below this sends an item to the see-through list.
constexpr float kOpaque = 0.999f;
constexpr float kShadowLift = 0.02f;  // above the ground the character stands on
constexpr float kShadowWidth = 0.6f;  // of the character's height
// Poses are made for a character this tall, with its neck (the "Head" limb's origin) this far
// up; other characters' offsets are scaled by their own height.
constexpr float kPoseHeight = 2.0f;
constexpr float kNeckShare = 0.74f;

template <class T>
const T* As(const Engine::Component& component) {
    // Matches the exact type: a component of a class derived from T gives null.
    return typeid(component) == typeid(T) ? static_cast<const T*>(&component) : nullptr;
}

Vector4 Rgb(const Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A fraction taken from the object's address, so it holds steady from frame to frame while the
// object lives and tends to differ between objects, without storing anything. It is not repeatable
// between runs.
float PhaseOf(const Engine::GameObject& object) {
    // Widened first: shifting a 32-bit address (WebAssembly's) by 32 is undefined.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&object));
    return Scatter(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 32),
                   7);
}

// The local placement, with the pose's turns where the object is posed: a limb turns about its
// own origin; the character's root moves and turns about its feet, in its own units.
Matrix4 LocalMatrix(const Engine::GameObject& object, const CharacterPose* limbPose,
                    const CharacterPose* rootPose) {
    const Engine::Transform& transform = object.GetTransform();
    Engine::Quaternion rotation = transform.LocalRotation();
    if (limbPose) {
        if (const std::optional<Limb> limb = LimbNamed(object.Name())) {
            // Multiplied on the right, the pose turns the limb in its own axes first, and the
            // limb's resting rotation is applied after that.
            rotation = rotation * limbPose->Of(*limb);
        }
    }
    Matrix4 local = Engine::TranslationRotationScale(transform.LocalPosition(), rotation,
                                                     transform.LocalScale());
    if (rootPose) {
        // Also on the right, so the offset is measured in the character's units and passes through
        // its scale and rotation.
        local = glm::translate(local, rootPose->rootOffset) * glm::mat4_cast(rootPose->rootTurn);
    }
    return local;
}

// The character's height in its own units, judged from where its head sits.
float ModelHeight(const Engine::GameObject& root) {
    float height = kPoseHeight;
    // Searches depth first and stops at the first "Head". The lambda receives itself as an
    // argument because it cannot name itself. Matrices start at the identity, which leaves the
    // root's own placement and scale out of the height.
    const auto find = [&height](const Engine::GameObject& object, const Matrix4& toRoot,
                                const auto& self) -> bool {
        for (const Engine::Transform* child : object.GetTransform().Children()) {
            const Engine::Transform& t = *child;
            const Matrix4 placed =
                toRoot * Engine::TranslationRotationScale(t.LocalPosition(), t.LocalRotation(),
                                                          t.LocalScale());
            if (t.GetGameObject().Name() == "Head") {
                // A head origin at 1.48 gives 1.48 / 0.74 = 2. The floor keeps a head at or below
                // the feet from giving a zero or negative height; with no head at all, kPoseHeight
                // stands.
                height = std::max(placed[3].y / kNeckShare, 0.01f);
                return true;
            }
            if (self(t.GetGameObject(), placed, self)) {
                return true;
            }
        }
        return false;
    };
    find(root, Matrix4(1.0f), find);
    return height;
}

}  // namespace

void SceneView::Clear() {
    hasCamera = false;
    view = Matrix4(1.0f);
    projection = Matrix4(1.0f);
    cameraPosition = Vector3(0.0f);
    background = Color{0.55f, 0.78f, 0.95f, 1.0f};
    lightDirection = glm::normalize(Vector3(0.3f, -1.0f, 0.6f));
    lightColor = Color::White();
    opaque.clear();
    shadows.clear();
    transparent.clear();
    // Drops the view's shared ownership of the last frame's textures. Indices handed out before
    // this no longer mean anything.
    textures.clear();
}

SceneGatherer::SceneGatherer(std::shared_ptr<Engine::Texture> foam)
    : _foam(foam ? std::move(foam) : MakeFoamTexture()) {}

void SceneGatherer::Gather(const Engine::World& world, float aspect, SceneView& view) {
    view.Clear();
    _gameTime = world.GetTime().Now();
    _unscaledTime = world.GetTime().UnscaledTime();
    // Reset for each call, as the light has no flag in the view the way the camera has.
    _foundLight = false;
    for (const Engine::GameObject* root : world.Roots()) {
        Visit(*root, Matrix4(1.0f), nullptr, view);
    }
    // That matrix entry is inversely proportional to the aspect, so dividing afterwards equals
    // building it with the right one: a 90 degree field of view gives 1 at aspect 1 and 0.5 at
    // aspect 2. The lower bound avoids dividing by zero.
    if (view.hasCamera) {
        // The camera's projection is set once its aspect is known.
        view.projection[0][0] /= std::max(aspect, 1e-4f);
    }
    SortSeeThrough(view);
}

// Handles an object before its children, so "first" camera or light means first in this order.
// `parent` is the parent's posed world matrix, and `pose` belongs to the nearest ancestor with an
// Animator, or is null.
void SceneGatherer::Visit(const Engine::GameObject& object, const Matrix4& parent,
                          const CharacterPose* pose, SceneView& view) {
    // Returning here skips the whole subtree, including cameras and lights in it.
    if (!object.ActiveSelf() || object.IsBeingDestroyed()) {
        return;
    }
    const Engine::Animator* animator = nullptr;
    for (const auto& component : object.Components()) {
        if ((animator = As<Engine::Animator>(*component))) {
            break;
        }
    }
    // Children receive a pointer to this local, which is valid because they are visited before
    // this call returns.
    CharacterPose ownPose;
    float height = kPoseHeight;
    if (animator) {
        ownPose = PoseOf(*animator, {_gameTime, _unscaledTime, PhaseOf(object)});
        height = ModelHeight(object);
        // Pose offsets are made for a height of 2, so a character 1 unit tall moves half as far.
        ownPose.rootOffset *= height / kPoseHeight;
    }
    // Uses the pose of the character above for this object's limb turn, and its own pose for the
    // root's movement.
    const Matrix4 world = parent * LocalMatrix(object, pose, animator ? &ownPose : nullptr);
    if (animator) {
        // The shadow is placed without the root's pose, so a body that the pose lifts or tilts
        // leaves its shadow where it stands.
        AddShadow(parent * LocalMatrix(object, pose, nullptr), height, view);
        // Replaced only after both matrices are built: from here down, limbs follow this animator
        // and not one further up.
        pose = &ownPose;
    }
    FindCameraAndLight(object, view);
    AddRenderer(object, world, view);
    AddParticles(object, world, view);
    for (const Engine::Transform* child : object.GetTransform().Children()) {
        Visit(child->GetGameObject(), world, pose, view);
    }
}

void SceneGatherer::FindCameraAndLight(const Engine::GameObject& object, SceneView& view) {
    for (const auto& component : object.Components()) {
        const Engine::Transform& transform = object.GetTransform();
        if (const auto* camera = As<Engine::Camera>(*component); camera && !view.hasCamera) {
            view.hasCamera = true;
            // Position and rotation are read from the transform and not from the posed matrix, so
            // poses do not move the camera. Scale is set to 1 so that view depths stay in world
            // units.
            view.cameraPosition = transform.Position();
            view.view = glm::inverse(Engine::TranslationRotationScale(
                view.cameraPosition, transform.Rotation(), Vector3(1.0f)));
            // Left-handed: the camera looks along its +z. Aspect 1 until Gather knows it.
            view.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), 1.0f,
                                                    camera->nearClip, camera->farClip);
            view.background = camera->background;
        } else if (const auto* light = As<Engine::Light>(*component)) {
            if (!_foundLight) {
                _foundLight = true;
                view.lightDirection = glm::normalize(transform.Forward());
                view.lightColor = light->color * light->intensity;
            }
        }
    }
}

void SceneGatherer::AddRenderer(const Engine::GameObject& object, const Matrix4& world,
                                SceneView& view) {
    for (const auto& component : object.Components()) {
        const auto* renderer = As<Engine::Renderer>(*component);
        if (!renderer || !renderer->Enabled() || !renderer->GetMesh()) {
            continue;
        }
        for (const std::shared_ptr<Engine::Material>& material : renderer->SharedMaterials()) {
            // Empty slots are skipped; each filled one adds another item with the same shape and
            // matrix.
            if (material) {
                AddMaterial(*material, renderer->GetMesh()->shape, world, view);
            }
        }
    }
}

void SceneGatherer::AddMaterial(const Engine::Material& material, Engine::MeshShape mesh,
                                const Matrix4& world, SceneView& view) {
    const Color base = material.GetColor("_BaseColor");
    const Color lit = Times(base, material.GetColor("_HColor"));
    const Color shaded =
        Times(base, material.HasColor("_SColor") ? material.GetColor("_SColor") : kDefaultShade);
    // Opacity comes from the base colour alone. Times multiplies the alphas too, so those of the
    // tinted colours are replaced by this one.
    const float alpha = base.a;

    DrawItem item;
    item.mesh = mesh;
    item.data.model = world;
    item.data.lit = Rgb(lit, alpha);
    item.data.shaded = Rgb(shaded, alpha);
    item.data.uv = Vector4(material.MainTextureScale(), material.MainTextureOffset());
    item.texture = TextureIndex(material.MainTexture(), view);

    Look look = Look::Toon;
    switch (material.GetShading()) {
        case Engine::Shading::Toon:
            look = Look::Toon;
            break;
        case Engine::Shading::Transparent:
            look = Look::Glass;
            break;
        case Engine::Shading::Unlit:
            look = Look::Unlit;
            break;
        case Engine::Shading::Water:
            look = Look::Water;
            // Also reached when the material has a texture that TextureIndex rejects, not just
            // when it has none.
            if (item.texture < 0) {
                item.texture = TextureIndex(_foam, view);
            }
            break;
    }
    item.data.look.x = static_cast<float>(look);
    // Glass is blended even at full alpha; other looks join it when their alpha falls below the
    // threshold, so water at 0.5 is sorted with the glass.
    const bool seeThrough = look == Look::Glass || alpha < kOpaque;
    (seeThrough ? view.transparent : view.opaque).push_back(item);
}

void SceneGatherer::AddParticles(const Engine::GameObject& object, const Matrix4& world,
                                 SceneView& view) {
    for (const auto& component : object.Components()) {
        const auto* burst = As<Engine::ParticleSystem>(*component);
        if (!burst || !burst->IsPlaying()) {
            continue;
        }
        // Just the object's current position is used: a burst moves along with its object but
        // ignores its rotation and scale.
        const Vector3 origin(world[3]);
        // Subtracted as doubles and narrowed afterwards, so that a long running game does not lose
        // the small differences between frames.
        const auto age = static_cast<float>(_gameTime - burst->PlayedAt());
        Particle particle;
        for (int index = 0; index < burst->burstCount; ++index) {
            if (!ParticleAt(*burst, origin, index, age, particle)) {
                break;  // they all share one age: when one has lived out its time, all have
            }
            DrawItem item;
            item.mesh = Engine::MeshShape::Cube;
            item.data.model = Engine::TranslationRotationScale(particle.position, particle.rotation,
                                                               Vector3(particle.size));
            item.data.lit = Rgb(particle.color, particle.color.a);
            item.data.shaded = Rgb(particle.color * 0.6f, particle.color.a);
            item.data.look.x = static_cast<float>(Look::Toon);
            view.transparent.push_back(item);
        }
    }
}

void SceneGatherer::AddShadow(const Matrix4& world, float height, SceneView& view) {
    // The length of a matrix column is the scale along that axis: a character of height 2 at scale
    // 1 gets a shadow 1.2 wide.
    const float width = kShadowWidth * height * glm::length(Vector3(world[0]));
    const float depth = kShadowWidth * height * glm::length(Vector3(world[2]));
    DrawItem item;
    item.mesh = Engine::MeshShape::Quad;
    // A flat quad on the ground, facing up, turned with the character.
    const Vector3 forward =
        glm::normalize(Vector3(world[2].x, 0.0f, world[2].z) + Vector3(0, 0, 1e-6f));
    // A quarter turn from forward: (0, 0, 1) gives (1, 0, 0). With the downward third column this
    // makes a rotation and not a mirror image, so the quad's winding is kept. The tiny z added to
    // forward covers a character whose z axis points straight up, which would flatten to zero.
    const Vector3 right(forward.z, 0.0f, -forward.x);
    Matrix4& model = item.data.model;
    model[0] = Vector4(right * width, 0.0f);
    model[1] = Vector4(forward * depth, 0.0f);    // the quad's up edge lies along the ground
    model[2] = Vector4(0.0f, -1.0f, 0.0f, 0.0f);  // its back (-z) side faces the sky
    // The lift keeps the quad from lying in the same plane as the ground, where the two would
    // flicker through each other.
    model[3] = Vector4(Vector3(world[3]) + Vector3(0.0f, kShadowLift, 0.0f), 1.0f);
    item.data.look.x = static_cast<float>(Look::Shadow);
    item.data.lit = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    view.shadows.push_back(item);
}

// Gives the texture's place in the view's list, adding it on first use. Null textures, empty sizes
// and buffers with fewer than four bytes a pixel give -1: 64 by 64 needs 16384 bytes.
int SceneGatherer::TextureIndex(const std::shared_ptr<Engine::Texture>& texture,
                                SceneView& view) const {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) * texture->height * 4) {
        return -1;
    }
    for (std::size_t i = 0; i < view.textures.size(); ++i) {
        // Compares pointers, so two textures with equal pixels get separate entries.
        if (view.textures[i] == texture) {
            return static_cast<int>(i);
        }
    }
    view.textures.push_back(texture);
    return static_cast<int>(view.textures.size()) - 1;
}

void SceneGatherer::SortSeeThrough(SceneView& view) const {
    for (DrawItem& item : view.transparent) {
        // Depth is taken at the item's origin. The view is left-handed, so z grows away from the
        // camera; without a camera the view is the identity and this is plain world z.
        item.depth = (view.view * item.data.model[3]).z;
    }
    // Farthest first, so that nearer items blend over those behind them: depths 3, 9, 5 become 9,
    // 5, 3.
    std::sort(view.transparent.begin(), view.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

}  // namespace Vitrok::Platform
