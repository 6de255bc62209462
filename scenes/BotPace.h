#pragma once

#include "blocks/EnemyAI.h"
#include "engine/scene/Component.h"
#include "meta/PlayerStats.h"

namespace Scenes {

// The bot's throwing period by the player's level: slow on the first levels, so that a new
// player can win them, and quicker level after level. Only the period changes: the bot still
// throws at a panel drawn at random.
class BotPace : public Engine::Component {
    ENGINE_COMPONENT("Scenes.BotPace", BotPace, Engine::Component)

public:
    Engine::Ref<Vitrok::EnemyAI> bot;
    Engine::Ref<Vitrok::PlayerStats> stats;

    // Seconds between the bot's throws at a level (the record's level, 0 for the first).
    static float PeriodFor(int level);

protected:
    // Follows the level as it changes and as the record is loaded.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<BotPace>& type);
    void LevelChanged(int level);
    void RecordLoaded();
    void Apply(int level);
};

}  // namespace Scenes
