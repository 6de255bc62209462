#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "sound/SoundBank.h"
#include "units/King.h"
#include "units/MainTower.h"
#include "units/Manikin.h"
#include "units/ManikinStats.h"
#include "wall/GlassPlacer.h"

namespace Vitrok {

// The fight's sounds: a thump for every strike on a unit (a heavier one for the strike that
// kills it), a blow for every strike on a tower and a crash when one falls, a clang for every
// strike of a king. It follows the towers' events, the units the wall makes (their kill events
// and their health), and the kings' strikes as their animators are asked for them.
class BattleSounds : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.BattleSounds", BattleSounds, Engine::Component)

public:
    // The animator trigger of a king's strike.
    static constexpr const char* kKingStrikeTrigger = "Attacking";

    void SetKings(std::vector<Engine::Ref<King>> kings);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<BattleSounds>& type);

    struct Unit {
        Engine::Ref<Manikin> body;
        Engine::Ref<ManikinStats> stats;
        int health = 0;
        bool dead = false;
    };
    struct TowerHealth {
        Engine::Ref<MainTower> tower;
        int health = 0;
    };

    void OnTowerInit(MainTower& tower);
    void OnTowerHealthChange(MainTower& tower);
    void OnTowerDestroy(MainTower& tower);
    void OnUnitKill(Manikin& unit);
    TowerHealth& Known(MainTower& tower);

    void MeetNewUnits();
    void ListenForStrikes();
    void ListenForKings();

    Engine::Ref<GlassPlacer> _wall;
    std::vector<Engine::Ref<King>> _kings;
    Engine::Ref<SoundBank> _bank;
    float _volume = 0.4f;

    // Runtime state.
    std::vector<Unit> _units;
    std::size_t _unitsMet = 0;
    std::vector<TowerHealth> _towers;
    std::vector<int> _kingStrikes;  // per king, the strikes heard
};

}  // namespace Vitrok
