/*
 * Passes changes in colliders on to the physics world. Enabling a collider queues its object for
 * building, while disabling one takes its entry down at once. The setters store their value and
 * call Reshape, which queues the object; the next step or line cast then builds its entries anew
 * from Shape().
 */
#include "engine/physics/Collider.h"

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("enabled", &Collider::_colliderEnabled).Public();
    type.Field("isTrigger", &Collider::_isTrigger).Public();
}

void Collider::OnEnable() {
    GetWorld().GetPhysics().Add(*this);
}

void Collider::OnDisable() {
    GetWorld().GetPhysics().Remove(*this);
}

// This flag is separate from the component's own enabled state: BuildEntries takes a collider only
// when both are on.
void Collider::SetEnabled(bool enabled) {
    if (_colliderEnabled == enabled) {
        return;
    }
    _colliderEnabled = enabled;
    Reshape();
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) {
        return;
    }
    _isTrigger = trigger;
    Reshape();
}

void Collider::Reshape() {
    // Inactive objects and templates get no entries, so there is nothing to rebuild. Several
    // changes in a row cost one rebuild, since Flush handles each marked object once.
    if (GetGameObject().ActiveInHierarchy() && !GetGameObject().IsTemplate()) {
        GetWorld().GetPhysics().MarkDirty(*this);
    }
}

Ref<Rigidbody> Collider::AttachedRigidbody() const {
    for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
        if (Ref<Rigidbody> body = at->GetGameObject().GetComponent<Rigidbody>()) {
            return body;
        }
    }
    // No body up to the root: the physics world builds such a collider as static.
    return {};
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Field("center", &BoxCollider::_center).Public();
    type.Field("size", &BoxCollider::_size).Public();
}

// Unlike the two flags, shape values are not compared first, so setting the same one again still
// queues a rebuild.
void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    Reshape();
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    Reshape();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = _center;
    // Full edge lengths: MakeShape halves them, so 1 becomes a half extent of 0.5.
    shape.size = _size;
    return shape;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Field("center", &SphereCollider::_center).Public();
    type.Field("radius", &SphereCollider::_radius).Public();
}

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
    Reshape();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Reshape();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = _center;
    shape.radius = _radius;
    return shape;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Field("center", &CapsuleCollider::_center).Public();
    type.Field("radius", &CapsuleCollider::_radius).Public();
    type.Field("height", &CapsuleCollider::_height).Public();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    Reshape();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Reshape();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Reshape();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = _center;
    shape.radius = _radius;
    // MakeShape takes both caps off: height 2 with radius 0.5 leaves a cylinder of 1, and a height
    // below twice the radius leaves 0, a sphere.
    shape.height = _height;
    return shape;
}

}  // namespace Engine
