/*
 * Infers a spin from movement: a wheel is turning when its rotation differs from the one stored at
 * the previous update. Update starts the ratchet, and the colour change event ends the spin with
 * the bell. The entries of `_wheels` match `_roulettes` by index, so replacing the list clears
 * them.
 */
#include "sound/RouletteSounds.h"

#include "core/OwnerPool.h"
#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Vitrok {

void RouletteSounds::Describe(Engine::TypeBuilder<RouletteSounds>& type) {
    type.Field("_roulettes", &RouletteSounds::_roulettes);
    type.Field("_bank", &RouletteSounds::_bank);
    type.Field("_volume", &RouletteSounds::_volume);
}

void RouletteSounds::SetRoulettes(std::vector<Engine::Ref<ColorRoulette>> roulettes) {
    _roulettes = std::move(roulettes);
    _wheels.clear();
}

void RouletteSounds::OnEnable() {
    OwnerPool::OnColorChange.Subscribe(*this, &RouletteSounds::OnColorChange);
    _wheels.clear();
}

void RouletteSounds::OnDisable() {
    OwnerPool::OnColorChange.Unsubscribe(*this, &RouletteSounds::OnColorChange);
}

void RouletteSounds::Update() {
    // Existing entries are kept; after a clear, the new ones are unknown, and their first update
    // only records the rotation without a sound.
    _wheels.resize(_roulettes.size());
    for (std::size_t i = 0; i < _roulettes.size(); ++i) {
        const ColorRoulette* roulette = _roulettes[i].Get();
        if (!roulette) {
            continue;
        }
        Wheel& wheel = _wheels[i];
        const Engine::Quaternion rotation = roulette->GetTransform().LocalRotation();
        const bool turning = wheel.known && rotation != wheel.rotation;
        // Only the step from still to turning plays, so a spin sounds once and not on every frame.
        if (turning && !wheel.spinning) {
            _bank->Play(_bank->Sounds().spin, _volume);
        }
        // A wheel that stops without choosing (hidden in mid-spin) ends quietly.
        wheel.spinning = turning;
        wheel.rotation = rotation;
        wheel.known = true;
    }
}

// Several wheels turning together ring one bell, and a colour change while none turns is silent.
void RouletteSounds::OnColorChange() {
    bool stopped = false;
    for (Wheel& wheel : _wheels) {
        stopped = stopped || wheel.spinning;
        wheel.spinning = false;
    }
    if (stopped) {
        // The wheel's last turn is not a new spin.
        Remember();
        Quietly(*this, "OwnerPool.OnColorChange",
                [this] { _bank->Play(_bank->Sounds().spinStop, _volume); });
    }
}

// Stores the rotations as they stand now, so that the next update sees no difference and does not
// start the ratchet again.
void RouletteSounds::Remember() {
    for (std::size_t i = 0; i < _roulettes.size() && i < _wheels.size(); ++i) {
        if (const ColorRoulette* roulette = _roulettes[i].Get()) {
            _wheels[i].rotation = roulette->GetTransform().LocalRotation();
        }
    }
}

}  // namespace Vitrok
