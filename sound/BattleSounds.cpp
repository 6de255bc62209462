/*
 * Plays the battle's hit sounds by observing towers, units and kings. Tower damage, tower falls
 * and unit kills arrive as events; blows that a unit survives and the kings' strikes are found by
 * polling in Update, which compares a health or a trigger count with the last one seen. New units
 * are met before strikes are looked for, so each has a health on record to compare with. OnEnable
 * and OnDisable pair the tower subscriptions, and both clear the unit list.
 */
#include "sound/BattleSounds.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

namespace {

// Kills and tower falls reuse the sounds of ordinary hits; these pitches set them apart.
constexpr float kKillPitch = 0.72f;
constexpr float kFallPitch = 0.6f;
// Strikes on towers and the king's are rarer than those between units, and stand out.
constexpr float kTowerShare = 1.4f;
constexpr float kKingShare = 1.2f;
constexpr float kKillShare = 1.2f;

}  // namespace

void BattleSounds::Describe(Engine::TypeBuilder<BattleSounds>& type) {
    type.Field("_wall", &BattleSounds::_wall);
    type.Field("_kings", &BattleSounds::_kings);
    type.Field("_bank", &BattleSounds::_bank);
    type.Field("_volume", &BattleSounds::_volume);
}

void BattleSounds::SetKings(std::vector<Engine::Ref<King>> kings) {
    _kings = std::move(kings);
    // Counts are matched to kings by index, so old ones would be compared with the wrong king.
    // ListenForKings refills the list with -1.
    _kingStrikes.clear();
}

void BattleSounds::OnEnable() {
    MainTower::OnInit.Subscribe(*this, &BattleSounds::OnTowerInit);
    MainTower::OnHealthChange.Subscribe(*this, &BattleSounds::OnTowerHealthChange);
    MainTower::OnDestroy.Subscribe(*this, &BattleSounds::OnTowerDestroy);
    // Units and strikes from before are not news.
    _units.clear();
    // Counting from 0 takes in all living units already on the wall, with their present health as
    // the baseline, so earlier damage stays silent.
    _unitsMet = 0;
    _kingStrikes.clear();
    MeetNewUnits();
}

void BattleSounds::OnDisable() {
    MainTower::OnInit.Unsubscribe(*this, &BattleSounds::OnTowerInit);
    MainTower::OnHealthChange.Unsubscribe(*this, &BattleSounds::OnTowerHealthChange);
    MainTower::OnDestroy.Unsubscribe(*this, &BattleSounds::OnTowerDestroy);
    for (const Unit& unit : _units) {
        // A unit destroyed in the meantime gives null here and has no event left to unsubscribe
        // from.
        if (Manikin* body = unit.body.Get()) {
            body->OnKill.Unsubscribe(*this, &BattleSounds::OnUnitKill);
        }
    }
    _units.clear();
}

void BattleSounds::Update() {
    MeetNewUnits();
    ListenForStrikes();
    ListenForKings();
}

// ---- Towers ----------------------------------------------------------------------------------

BattleSounds::TowerHealth& BattleSounds::Known(MainTower& tower) {
    const auto found =
        std::find_if(_towers.begin(), _towers.end(),
                     [&tower](const TowerHealth& known) { return known.tower.Get() == &tower; });
    if (found != _towers.end()) {
        return *found;
    }
    // Entries of destroyed towers are dropped only when a new tower is added. That happens before
    // the new entry is appended, so the returned reference is not disturbed by the removal.
    std::erase_if(_towers, [](const TowerHealth& known) { return !known.tower; });
    // An unlisted tower starts from its base health, not its current one. If the first event heard
    // is already a loss, say from 100 to 80, then 80 < 100 still counts as a strike.
    return _towers.emplace_back(TowerHealth{Engine::Ref<MainTower>(&tower), tower.BaseHealth()});
}

void BattleSounds::OnTowerInit(MainTower& tower) {
    // Sets the point of comparison without a sound, replacing the base health that Known gives a
    // new entry.
    Quietly(*this, "MainTower.OnInit", [this, &tower] { Known(tower).health = tower.Health(); });
}

void BattleSounds::OnTowerHealthChange(MainTower& tower) {
    Quietly(*this, "MainTower.OnHealthChange", [this, &tower] {
        TowerHealth& known = Known(tower);
        // A reset raises the health again: only a fall in health is a strike.
        if (tower.Health() < known.health) {
            _bank->Play(_bank->Sounds().towerHit, _volume * kTowerShare * SideVolume(tower.Owner));
        }
        // Stored after a rise as well, so that the next strike is measured from the restored
        // health.
        known.health = tower.Health();
    });
}

void BattleSounds::OnTowerDestroy(MainTower& /*tower*/) {
    Quietly(*this, "MainTower.OnDestroy",
            [this] { _bank->Play(_bank->Sounds().towerHit, 2.0f * _volume, kFallPitch); });
}

// ---- Units -----------------------------------------------------------------------------------

void BattleSounds::MeetNewUnits() {
    if (!_wall) {
        return;
    }
    const auto& spawned = _wall->SpawnedUnits();
    // The wall's reset empties its list; the units it destroyed drop out of ours by themselves.
    _unitsMet = std::min(_unitsMet, spawned.size());
    for (; _unitsMet < spawned.size(); ++_unitsMet) {
        Manikin* body = spawned[_unitsMet].Get();
        // Units destroyed before they were met are passed over, yet still counted, so they are not
        // looked at again.
        if (!body) {
            continue;
        }
        body->OnKill.Subscribe(*this, &BattleSounds::OnUnitKill);
        const Engine::Ref<ManikinStats> stats = body->GetComponentInChildren<ManikinStats>(true);
        _units.push_back({Engine::Ref<Manikin>(body), stats, stats ? stats->Health() : 0, false});
    }
}

void BattleSounds::OnUnitKill(Manikin& unit) {
    for (Unit& known : _units) {
        if (known.body.Get() == &unit) {
            known.dead = true;
        }
    }
    Quietly(*this, "Manikin.OnKill", [this, &unit] {
        _bank->Play(_bank->Sounds().unitHit, _volume * kKillShare * SideVolume(unit.Owner),
                    kKillPitch);
    });
}

void BattleSounds::ListenForStrikes() {
    // Dead references go first, so the loop can use body and stats without checking them.
    std::erase_if(_units, [](const Unit& unit) { return !unit.body || !unit.stats; });
    for (Unit& unit : _units) {
        // Polling hears one fall per frame: a drop from 50 to 30 gives one sound, however many
        // blows caused it. A rise only moves the baseline.
        const int health = unit.stats->Health();
        // The killing strike has been heard through the kill event.
        if (health < unit.health && !unit.dead) {
            _bank->Play(_bank->Sounds().unitHit, _volume * SideVolume(unit.body->Owner));
        }
        unit.health = health;
    }
}

void BattleSounds::ListenForKings() {
    // New slots start at -1, meaning that no count is known yet. The first look then only stores
    // the count, so strikes made before listening began stay silent; a later step from 3 to 5
    // plays one sound.
    _kingStrikes.resize(_kings.size(), -1);
    for (std::size_t i = 0; i < _kings.size(); ++i) {
        const King* king = _kings[i].Get();
        const Engine::Animator* animator = king ? king->_animator.Get() : nullptr;
        if (!animator) {
            continue;
        }
        const int strikes = animator->TriggerCount(kKingStrikeTrigger);
        if (_kingStrikes[i] >= 0 && strikes > _kingStrikes[i]) {
            _bank->Play(_bank->Sounds().kingStrike, _volume * kKingShare * SideVolume(king->Owner));
        }
        _kingStrikes[i] = strikes;
    }
}

}  // namespace Vitrok
