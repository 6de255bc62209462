/*
 * Keeps a tree of local placements and works out world ones on demand. Setters store local values
 * and take a new stamp from the world, without visiting anything below. A world-space read goes
 * through Refresh, which compares the highest stamp on the way up to the root with the cached one
 * and recomputes only when they differ. World-space setters convert through the parent and end in
 * the local ones. SetParent also keeps the world's root list and activation in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) {
        return;
    }
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        throw EngineError("'" + _owner->Name() + "' cannot be moved under its own descendant");
    }
    if (parent && parent->_owner->IsTemplate() != _owner->IsTemplate()) {
        throw EngineError("'" + _owner->Name() +
                          "' cannot move between a stored template and the scene");
    }
    // Read before relinking: afterwards these would be worked out through the new parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();

    World& world = _owner->GetWorld();
    if (_parent) {
        _parent->RemoveChild(*this);
    } else {
        world.RemoveRoot(*_owner);
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    } else {
        world.AddRoot(*_owner);
    }

    if (keepWorld) {
        SetPositionAndRotation(position, rotation);
        // Takes the new parent's scale out: world scale 4 under a parent of scale 2 becomes local
        // 2. If an axis of the parent's scale is zero, nothing is divided and the world scale is
        // stored as the local one.
        const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3(1.0f);
        SetLocalScale(glm::all(glm::notEqual(parentScale, Vector3(0.0f))) ? scale / parentScale
                                                                          : scale);
    }
    // Without `keepWorld` no setter has run, yet the world placement has changed with the parent,
    // so the cache needs a new stamp.
    Touch();
    // The new parent may be active where the old one was not, or the reverse.
    world.RefreshSubtree(*_owner);
}

Transform& Transform::Child(std::size_t index) const {
    return *At(_children, static_cast<std::ptrdiff_t>(index),
               "children of '" + _owner->Name() + "'");
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // An empty path gives this transform itself. "A/B" takes the first child named A and looks for
    // B in it alone; a second child named A is not tried.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const auto match =
            std::find_if(current->_children.begin(), current->_children.end(),
                         [name](const Transform* child) { return child->_owner->Name() == name; });
        if (match == current->_children.end()) {
            return nullptr;
        }
        current = *match;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = _parent; at; at = at->_parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localRotation = rotation;
    Touch();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    Touch();
}

std::uint64_t Transform::Refresh() const {
    // The parent first, once: what it returns is this transform's stamp without its own part.
    const std::uint64_t stamp = _parent ? std::max(_stamp, _parent->Refresh()) : _stamp;
    // Own stamp 5 under a parent at 9 gives 9, so a cache made at 5 is stale although this
    // transform was not touched. The call above has already brought the parent's matrix and
    // rotation up to date.
    if (stamp == _cachedStamp) {
        return stamp;
    }
    const Matrix4 local = TranslationRotationScale(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _worldMatrix = _parent->_worldMatrix * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
        _worldMatrix = local;
        _worldRotation = _localRotation;
    }
    _cachedStamp = stamp;
    return stamp;
}

Vector3 Transform::Position() const {
    Refresh();
    return Vector3(_worldMatrix[3]);
}

Quaternion Transform::Rotation() const {
    Refresh();
    return _worldRotation;
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Solves parent * local = rotation for local.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4 Transform::LocalToWorld() const {
    Refresh();
    return _worldMatrix;
}

Matrix4 Transform::WorldToLocal() const {
    const std::uint64_t stamp = Refresh();
    // Has its own stamp, so the matrix is inverted only when someone asks for it.
    if (stamp != _inverseStamp) {
        _inverseMatrix = glm::inverse(_worldMatrix);
        _inverseStamp = stamp;
    }
    return _inverseMatrix;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorld() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocal() * Vector4(world, 1.0f));
}

void Transform::LookAt(const Vector3& target) {
    SetRotation(LookRotation(target - Position()));
}

std::uint64_t Transform::Stamp() const {
    std::uint64_t stamp = _stamp;
    for (const Transform* at = _parent; at; at = at->_parent) {
        stamp = std::max(stamp, at->_stamp);
    }
    return stamp;
}

void Transform::Touch() {
    _stamp = _owner->GetWorld().NextTransformStamp();
}

// Leaves the child's own `_parent` as it is; the caller sets it.
void Transform::RemoveChild(Transform& child) {
    std::erase(_children, &child);
}

}  // namespace Engine
