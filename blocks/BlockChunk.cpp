/*
 * Colours a cube for its side, then lets it act for that side in one of two roles: painting a
 * panel on trigger contact, or hurting a unit on solid contact. Detach moves it from the first
 * role to the second by turning the trigger collider solid. Both contact handlers read _owner,
 * which stays neutral until Init has run.
 */
#include "blocks/BlockChunk.h"

#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "units/Manikin.h"
#include "wall/GlassPanel.h"

namespace Vitrok {

namespace {
constexpr int kDebrisDamage = 100;
constexpr float kPhantomAlpha = 0.5f;
}  // namespace

Engine::Event<GlassPanel&> BlockChunk::OnPainPanel;

void BlockChunk::Describe(Engine::TypeBuilder<BlockChunk>& type) {
    type.Field("_destroyDelay", &BlockChunk::_destroyDelay);
    type.Field("_rigi", &BlockChunk::_rigi);
    type.Field("_collider", &BlockChunk::_collider);
    type.Field("_renderer", &BlockChunk::_renderer);
}

void BlockChunk::UpdateReferences(bool sceneObject) {
    // Chunks live in block templates: their references are meaningful there only.
    if (sceneObject) {
        return;
    }
    _rigi = GetComponentInChildren<Engine::Rigidbody>(true);
    _collider = GetComponentInChildren<Engine::Collider>(true);
    _renderer = GetComponentInChildren<Engine::Renderer>(true);
}

void BlockChunk::Init(E_Owner owner) {
    _owner = owner;
    const Engine::Color color = OwnerPool::Instance()->GetColor(owner);
    if (Engine::Renderer* renderer = _renderer.Get()) {
        // IsPhantom is read only here, so SetPhantomState must come before Init for the half alpha
        // to show.
        renderer->OwnMaterial().SetColor("_BaseColor", color.WithAlpha(IsPhantom ? kPhantomAlpha : color.a));
    }
}

void BlockChunk::SetPhantomState() {
    IsPhantom = true;
    _collider->SetEnabled(false);
}

void BlockChunk::Detach(const Engine::Vector3& velocity) {
    _rigi->SetKinematic(false);
    // The random factor spreads the debris: a velocity of (0, 0, 4) with a factor of 1.25 gives
    // (0, 0, 5).
    _rigi->SetVelocity(velocity * GetWorld().GetRandom().Range(1.0f, 1.5f));
    _collider->SetTrigger(false);
    GetWorld().Destroy(GetGameObject(), _destroyDelay);
}

void BlockChunk::OnTriggerEnter(Engine::Collider& other) {
    if (IsDestroyed) {
        return;
    }
    const Engine::Ref<GlassPanel> panel = other.GetComponent<GlassPanel>();
    if (!panel) {
        return;
    }
    // A broken panel, or one whose SetOwner returns false, raises no event, yet the chunk is still
    // used up below.
    if (!panel->IsBroken() && panel->SetOwner(_owner)) {
        OnPainPanel.Raise(*panel);
    }
    GetWorld().Destroy(GetGameObject());
    // Keeps one chunk from painting a second panel if another trigger contact arrives before the
    // object is gone.
    IsDestroyed = true;
}

void BlockChunk::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::Ref<Manikin> unit = collision.collider->GetComponent<Manikin>();
    if (unit && unit->Owner != _owner) {
        unit->DealDamage(kDebrisDamage);
    }
}

}  // namespace Vitrok
