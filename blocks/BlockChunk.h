#pragma once

#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/events/Event.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

class GlassPanel;

namespace Vitrok {

// One cube of a block. Whole, it is a kinematic trigger volume that paints the first whole panel
// it enters and is used up; detached, it flies as debris that hurts the other side's units.
class BlockChunk : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.BlockChunk", BlockChunk, Engine::Component)

public:
    // Raised when a chunk has changed a panel's owner.
    static Engine::Event<GlassPanel&> OnPainPanel;

    // The chunk has struck a panel and is being removed.
    bool IsDestroyed = false;
    bool IsPhantom = false;

    void UpdateReferences(bool sceneObject) override;
    void Init(E_Owner owner);
    void SetPhantomState();
    void Detach(const Engine::Vector3& velocity);
    E_Owner GetOwner() const { return _owner; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    static void Describe(Engine::TypeBuilder<BlockChunk>& type);

    float _destroyDelay = 1.0f;
    Engine::Ref<Engine::Rigidbody> _rigi;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::Renderer> _renderer;
    E_Owner _owner = E_Owner::neutral;
};

}  // namespace Vitrok
