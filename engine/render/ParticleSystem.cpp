/*
 * Keeps the playing state, start time and play count of a burst for others to read; no particle is
 * moved here.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("startColor", &ParticleSystem::startColor).Public();
    type.Field("burstCount", &ParticleSystem::burstCount).Public();
    type.Field("lifetime", &ParticleSystem::lifetime).Public();
    type.Field("speed", &ParticleSystem::speed).Public();
    type.Field("size", &ParticleSystem::size).Public();
    type.Field("gravity", &ParticleSystem::gravity).Public();
}

// Playing again without a Stop restarts the burst: the time moves to now and the count still
// grows.
void ParticleSystem::Play() {
    _playing = true;
    _playedAt = GetWorld().GetTime().Now();
    ++_playCount;
}

void ParticleSystem::Stop() {
    // The last play's time and count stay readable.
    _playing = false;
}

}  // namespace Engine
