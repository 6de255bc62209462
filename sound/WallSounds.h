#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"
#include "sound/LinePlaces.h"
#include "sound/SoundBank.h"
#include "wall/GlassPlacer.h"

namespace Vitrok {

// The wall's sounds: a dab for every paint (those of one side within a twentieth of a second
// share one), a glass burst for every panel that shatters (each
// panel of a clearing line a step higher than the one before), a pop for every unit that drops
// out. It watches the wall; the wall knows nothing of it.
class WallSounds : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.WallSounds", WallSounds, Engine::Component)

public:
    // The pitch of the burst at `place` in its line: a whole tone up for each place, at most an
    // octave and a half above the first.
    static float GlassPitch(int place);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<WallSounds>& type);

    void OnPaint(GlassPanel& panel);
    void ListenForShatters();
    void ListenForDrops();

    Engine::Ref<GlassPlacer> _wall;
    Engine::Ref<SoundBank> _bank;
    float _volume = 0.5f;

    // Runtime state.
    std::vector<std::vector<char>> _broken;  // [x][y], as the wall's grid: whether it was broken
    LinePlaces _places;
    std::size_t _unitsHeard = 0;
    double _lastPlayerPaint = -1.0;
    double _lastBotPaint = -1.0;
};

}  // namespace Vitrok
