/*
 * Keeps a body's settings and motion, and passes them to Bullet when there is a body to receive
 * them. While `_entry` holds a Bullet body, motion is read from it; before that, the stored fields
 * answer and hold what was asked for. Changing a setting touches no Bullet body here: it stores
 * the value and marks the object's tree dirty, and the physics world builds from the fields later.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/math/Math.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

using detail::FromBullet;
using detail::ToBullet;

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::_mass).Public();
    type.Field("isKinematic", &Rigidbody::_isKinematic).Public();
    type.Field("useGravity", &Rigidbody::_useGravity).Public();
    type.Field("freezeRotation", &Rigidbody::_freezeRotation).Public();
    type.Field("drag", &Rigidbody::_drag).Public();
    // The class has no getter or setter for this one, so it is reached through this description.
    type.Field("angularDrag", &Rigidbody::_angularDrag).Public();
    type.Field("friction", &Rigidbody::_friction).Public();
    type.Field("restitution", &Rigidbody::_restitution).Public();
}

void Rigidbody::OnEnable() {
    Rebuild();
}

void Rigidbody::OnDisable() {
    GetWorld().GetPhysics().DropBody(*this);
}

void Rigidbody::Rebuild() {
    // Skipping an inactive object loses nothing, since the fields keep the new setting and
    // OnEnable comes through here again.
    if (GetGameObject().ActiveInHierarchy() && !GetGameObject().IsTemplate()) {
        GetWorld().GetPhysics().MarkTreeDirty(GetGameObject());
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) {
        return;
    }
    // The motion so far carries over into the rebuilt body.
    _velocity = Velocity();
    _angularVelocity = AngularVelocity();
    _isKinematic = kinematic;
    Rebuild();
}

void Rigidbody::SetMass(float mass) {
    // Unlike SetKinematic, this does not test for an unchanged value, so each call marks the tree
    // dirty; the setters below do the same.
    _mass = mass;
    Rebuild();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    Rebuild();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    Rebuild();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    Rebuild();
}

void Rigidbody::SetFriction(float friction) {
    _friction = friction;
    Rebuild();
}

void Rigidbody::SetRestitution(float restitution) {
    _restitution = restitution;
    Rebuild();
}

Vector3 Rigidbody::Velocity() const {
    // Contacts, gravity and drag change the speed inside Bullet, so `_velocity` may be out of date
    // once a body exists.
    if (_entry && _entry->Rigid()) {
        return FromBullet(_entry->Rigid()->getLinearVelocity());
    }
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    _velocity = velocity;
    btRigidBody* rigid = _entry ? _entry->Rigid() : nullptr;
    // The speed it already has wakes nothing: a body at rest told to stay at rest may sleep.
    if (rigid && !_isKinematic && rigid->getLinearVelocity() != ToBullet(velocity)) {
        rigid->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, so a new speed would have no effect without this.
        rigid->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (_entry && _entry->Rigid()) {
        return FromBullet(_entry->Rigid()->getAngularVelocity());
    }
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    _angularVelocity = velocity;
    // There is no test for an equal spin here, so even setting the same value wakes the body.
    if (_entry && _entry->Rigid() && !_isKinematic) {
        _entry->Rigid()->setAngularVelocity(ToBullet(velocity));
        _entry->Rigid()->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_isKinematic) {
        return;
    }
    // A mass of zero or less counts as 1, which keeps the impulse division finite.
    const float mass = _mass > 0.0f ? _mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            if (_entry && _entry->Rigid()) {
                _entry->Rigid()->applyCentralForce(ToBullet(force));
                _entry->Rigid()->activate(true);
            } else {
                // Forces given before the body exists add up here instead of replacing each other.
                _pendingForce += force;
            }
            return;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 adds 5 to the speed.
            SetVelocity(Velocity() + force / mass);
            return;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            return;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (_isKinematic) {
        return;
    }
    if (mode != ForceMode::Force) {
        // Without the body's inertia at hand, an instant turn is taken as a change of spin.
        SetAngularVelocity(AngularVelocity() + torque);
        return;
    }
    if (_entry && _entry->Rigid()) {
        _entry->Rigid()->applyTorque(ToBullet(torque));
        _entry->Rigid()->activate(true);
    } else {
        _pendingTorque += torque;
    }
}

Vector3 Rigidbody::Position() const {
    // The simulated placement wins over the transform, so the two can differ until the physics
    // world brings them together.
    if (_entry && _entry->Rigid()) {
        return FromBullet(_entry->Rigid()->getWorldTransform().getOrigin());
    }
    return GetTransform().Position();
}

}  // namespace Engine
