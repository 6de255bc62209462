#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"

namespace Engine {

class GameObject;

// The placement of a scene object: local position, rotation and scale under its parent.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& GetGameObject() const { return *_owner; }

    Transform* Parent() const { return _parent; }
    // Moves the object under `parent` (nullptr: to the root); keeps its world placement when
    // `keepWorld` is set, else its local values.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    // The child at `index`; an engine error when there is none.
    Transform& Child(std::size_t index) const;
    // The descendant at a path of child names such as "SaveLoadTest/SaveButton", or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees) {
        SetLocalRotation(FromEulerDegrees(degrees));
    }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
    // The product of the scales up the hierarchy, as far as a scale can describe it.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * kForward; }
    Vector3 Right() const { return Rotation() * kRight; }
    Vector3 Up() const { return Rotation() * kUp; }

    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // Turns the forward axis towards `target`, keeping up as up as it can.
    void LookAt(const Vector3& target);

    // Increases whenever this placement or an ancestor's changes: watchers (physics) compare it.
    std::uint64_t Stamp() const;

private:
    friend class GameObject;
    friend class World;

    void Touch();
    void RemoveChild(Transform& child);

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale{1.0f};
    std::uint64_t _stamp = 0;

    // The world placement as of the stamp it was computed at, brought up to date with its
    // parents'; returns the stamp.
    std::uint64_t Refresh() const;
    mutable Matrix4 _worldMatrix{1.0f};
    mutable Quaternion _worldRotation = IdentityRotation();
    mutable std::uint64_t _cachedStamp = ~std::uint64_t{0};
    // Its inverse, asked for by every placement in world space of a child, as of its own stamp.
    mutable Matrix4 _inverseMatrix{1.0f};
    mutable std::uint64_t _inverseStamp = ~std::uint64_t{0};
};

}  // namespace Engine
