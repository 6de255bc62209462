#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

// A burst of particles, played and stopped by game code; what it looks like is the renderer's
// business, which animates it from the moment it was played.
class ParticleSystem : public Component {
    ENGINE_COMPONENT("ParticleSystem", ParticleSystem, Component)

public:
    Color startColor = Color::White();
    int burstCount = 24;
    float lifetime = 0.8f;   // seconds a particle lives
    float speed = 4.0f;      // initial speed, world units per second
    float size = 0.15f;      // edge of a particle cube
    float gravity = 1.0f;    // multiplier of the world's gravity

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Game time of the last Play, for the renderer.
    double PlayedAt() const { return _playedAt; }
    // Grows with every Play, so that each burst looks different.
    int PlayCount() const { return _playCount; }

private:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    bool _playing = false;
    double _playedAt = 0.0;
    int _playCount = 0;
};

}  // namespace Engine
