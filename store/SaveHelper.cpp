/*
 * Copies engine vectors, rotations and transforms into plain floats that an archive can store, and
 * builds them back from those floats.
 */
#include "store/SaveHelper.h"

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace Stowhold {

void SaveHelper::Vector3Serializer::Set(const Engine::Vector3& v) {
    x = v.x;
    y = v.y;
    z = v.z;
}

Engine::Vector3 SaveHelper::Vector3Serializer::Get() const {
    return {x, y, z};
}

void SaveHelper::QuaternionSerializer::Set(const Engine::Quaternion& q) {
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
}

Engine::Quaternion SaveHelper::QuaternionSerializer::Get() const {
    // glm takes w first.
    return Engine::Quaternion(w, x, y, z);
}

void SaveHelper::TransformSerializer::From(const Engine::Transform& t) {
    pos.Set(t.Position());
    rot.Set(t.Rotation());
    // Scale is relative to the parent while position and rotation are not, so restoring under a
    // differently scaled parent changes the world size.
    scale.Set(t.LocalScale());
}

void SaveHelper::TransformSerializer::To(Engine::Transform& t) const {
    t.SetPosition(pos.Get());
    t.SetRotation(rot.Get());
    t.SetLocalScale(scale.Get());
}

}  // namespace Stowhold
