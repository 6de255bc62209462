#include "blocks/Block.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "wall/GlassPanel.h"

namespace Vitrok {

namespace {
// The debris' rise: the throw's horizontal displacement carries it on, this lifts it a little.
constexpr float kDebrisRise = 0.5f;
}  // namespace

void Block::Describe(Engine::TypeBuilder<Block>& type) {
    type.Field("_chunkHolder", &Block::_chunkHolder);
    type.Field("_destroyDelay", &Block::_destroyDelay);
    type.Field("_chunks", &Block::_chunks);
    type.Field("_collider", &Block::_collider);
    type.Field("_colorChanger", &Block::_colorChanger);
    type.Field("Movement", &Block::Movement).Public();
}

void Block::UpdateReferences(bool sceneObject) {
    // Blocks are templates: their references are meaningful there only.
    if (sceneObject) {
        return;
    }
    _collider = GetComponentInChildren<Engine::Collider>();
    Movement = GetComponentInChildren<BlockMovement>();
    _colorChanger = GetComponentInChildren<ColorChanger>();
}

void Block::Awake() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

void Block::Start() {
    _colorChanger->SetOwner(_owner);
    for (const Engine::Ref<BlockChunk>& chunk : _chunks) {
        chunk->Init(_owner);
    }
}

void Block::Init(E_Owner owner) {
    _owner = owner;
    _colorChanger->SetOwner(owner);
    for (const Engine::Ref<BlockChunk>& chunk : _chunks) {
        chunk->Init(owner);
    }
    ShowChunks();
}

void Block::InitPhantom(E_Owner owner) {
    _owner = owner;
    _collider->SetEnabled(false);
    GetTransform().SetLocalScale(Engine::Vector3(1.0f) * Movement->GetScaleMultiplier());
    for (const Engine::Ref<BlockChunk>& chunk : _chunks) {
        chunk->SetPhantomState();
    }
    // Coloured now, not only in its first frame: a phantom made under a hidden cross gets its
    // first frame only after the frame in which the cross shows, and would be drawn once in the
    // template's colours.
    _colorChanger->SetOwner(owner);
    for (const Engine::Ref<BlockChunk>& chunk : _chunks) {
        chunk->Init(owner);
    }
    ShowChunks();
}

void Block::PushToPos(const Engine::Vector3& basePos, const Engine::Vector3& targetPos) {
    _basePos = basePos;
    _targetPos = targetPos;
    _collider->SetEnabled(true);
    Movement->PushToPos(targetPos);
    GetWorld().Destroy(GetGameObject(), _destroyDelay);
}

bool Block::IsWhole() const {
    if (GetGameObject().IsBeingDestroyed()) {
        return false;
    }
    return std::all_of(_chunks.begin(), _chunks.end(), [](const Engine::Ref<BlockChunk>& chunk) {
        return chunk && !chunk->GetGameObject().IsBeingDestroyed();
    });
}

void Block::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider->GetComponent<GlassPanel>()) {
        return;
    }
    _collider->SetEnabled(false);
    Movement->CancelTween();
    const Engine::Vector3 velocity(_targetPos.x - _basePos.x, kDebrisRise, _targetPos.z - _basePos.z);
    for (const Engine::Ref<BlockChunk>& chunk : _chunks) {
        // Chunks used up by painting are on their way out.
        if (chunk && !chunk->IsDestroyed) {
            chunk->Detach(velocity);
        }
    }
}

void Block::ShowChunks() {
    _chunkHolder->SetActive(true);
}

}  // namespace Vitrok
