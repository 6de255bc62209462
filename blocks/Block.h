#pragma once

#include <vector>

#include "blocks/BlockChunk.h"
#include "blocks/BlockMovement.h"
#include "core/ColorChanger.h"
#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vitrok {

// The projectile of both sides: a shape of chunks. Launched, it flies to its target; its chunks
// paint the panels they enter; when it strikes anything but a panel it shatters and its
// remaining chunks fly off as debris.
class Block : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.Block", Block, Engine::Component)

public:
    Engine::Ref<BlockMovement> Movement;

    void UpdateReferences(bool sceneObject) override;
    // Takes the side and shows the chunks in its colour.
    void Init(E_Owner owner);
    // Full size, half-transparent in the side's colour and without colliders, from the frame it
    // is first drawn: it only marks the aim.
    void InitPhantom(E_Owner owner);
    // Launches from `basePos` to `targetPos`; the block goes a fixed time later.
    void PushToPos(const Engine::Vector3& basePos, const Engine::Vector3& targetPos);
    // The block and every chunk of it are there and none is on its way out.
    bool IsWhole() const;

    E_Owner GetOwner() const { return _owner; }
    // Where the block was launched to; the origin until it is launched.
    const Engine::Vector3& TargetPos() const { return _targetPos; }
    const std::vector<Engine::Ref<BlockChunk>>& Chunks() const { return _chunks; }

protected:
    // A block touches nothing until it is launched: the waiting one sits where units pass and
    // jump, and would otherwise stop them or be broken by them.
    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    static void Describe(Engine::TypeBuilder<Block>& type);
    void ShowChunks();

    Engine::Ref<Engine::GameObject> _chunkHolder;
    float _destroyDelay = 3.0f;
    std::vector<Engine::Ref<BlockChunk>> _chunks;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<ColorChanger> _colorChanger;

    // Runtime state: not part of the template.
    E_Owner _owner = E_Owner::neutral;
    Engine::Vector3 _basePos{0.0f};
    Engine::Vector3 _targetPos{0.0f};
};

}  // namespace Vitrok
