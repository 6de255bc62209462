#pragma once

#include <vector>

#include "engine/events/Event.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "meta/SkinType.h"

namespace Vitrok {

// The one persistent record of the player's progress. It holds data and raises change events;
// the rules live in the components that change it. Every property setter raises its event on
// every write, also when the value does not change; a load writes the fields directly.
class PlayerStats : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.PlayerStats", PlayerStats, Engine::Component)

public:
    static Engine::Event<int> OnCoinChange;
    static Engine::Event<int> OnLevelChange;
    static Engine::Event<int> OnKingLevelChange;
    static Engine::Event<int> OnIncomeLevelChange;
    static Engine::Event<float> OnSkinProgressChange;

    int Coins() const { return _coins; }
    void SetCoins(int coins);
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level);
    int KingLevel() const { return _kingLevel; }
    void SetKingLevel(int level);
    int IncomeLevel() const { return _incomeLevel; }
    void SetIncomeLevel(int level);
    float SkinBonusProgress() const { return _skinBonusProgress; }
    // Keeps the value it replaces in PrevSkinProgress.
    void SetSkinBonusProgress(float progress);

    bool Owns(SkinType skin) const;

    // Stored fields, public as the store writes public fields only.
    int _coins = 0;
    int _currentLevel = 0;
    int _kingLevel = 1;
    int _incomeLevel = 1;
    float _skinBonusProgress = 0.0f;
    // Coins earned in the level being played and not yet added to the balance; not stored.
    int EarnedCoins = 0;
    // The skin progress before its last write through SetSkinBonusProgress; not stored.
    float PrevSkinProgress = 0.0f;
    SkinType _playerSkin = SkinType::S1;
    SkinType _enemySkin = SkinType::S1;
    // Owned skins in the order they were acquired.
    std::vector<SkinType> PurchasedSkins;
    // The local date and time at the beginning of the last save; zero before the first.
    Engine::DateTime LastLogin;

protected:
    // Makes sure the first skin is owned from the first start on.
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<PlayerStats>& type);
};

}  // namespace Vitrok
