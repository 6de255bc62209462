#include "scenes/BotPace.h"

#include <algorithm>
#include <array>
#include <utility>

#include "meta/SaveSystem.h"

namespace Scenes {

namespace {

// (level, seconds), joined by straight lines and level beyond the last. Measured with bots on
// the player's side: one throwing every 3 s, as a new player might, wins most of the first
// levels; from level 20 on, one throwing every 2 s wins no more often than it did against the
// bot's own pace of 2 s on the wall as it was, a third of its levels.
constexpr std::array<std::pair<int, float>, 3> kPace = {{{0, 5.0f}, {20, 1.6f}, {60, 1.4f}}};

}  // namespace

void BotPace::Describe(Engine::TypeBuilder<BotPace>& type) {
    type.Field("bot", &BotPace::bot).Public();
    type.Field("stats", &BotPace::stats).Public();
}

float BotPace::PeriodFor(int level) {
    if (level <= kPace.front().first) {
        return kPace.front().second;
    }
    for (std::size_t i = 1; i < kPace.size(); ++i) {
        const auto [to, slowest] = kPace[i - 1];
        const auto [from, fastest] = kPace[i];
        if (level <= from) {
            const float share = static_cast<float>(level - to) / static_cast<float>(from - to);
            return slowest + (fastest - slowest) * share;
        }
    }
    return kPace.back().second;
}

void BotPace::OnEnable() {
    Vitrok::PlayerStats::OnLevelChange.Subscribe(*this, &BotPace::LevelChanged);
    Vitrok::SaveSystem::OnEndLoad.Subscribe(*this, &BotPace::RecordLoaded);
}

void BotPace::OnDisable() {
    Vitrok::PlayerStats::OnLevelChange.Unsubscribe(*this, &BotPace::LevelChanged);
    Vitrok::SaveSystem::OnEndLoad.Unsubscribe(*this, &BotPace::RecordLoaded);
}

void BotPace::Start() {
    RecordLoaded();
}

void BotPace::LevelChanged(int level) {
    Apply(level);
}

void BotPace::RecordLoaded() {
    if (!stats) {
        throw Engine::EngineError("BotPace on '" + Name() +
                                  "' has no player record: set 'stats' in the scene");
    }
    Apply(stats->CurrentLevel());
}

void BotPace::Apply(int level) {
    if (!bot) {
        throw Engine::EngineError("BotPace on '" + Name() + "' has no bot: set 'bot' in the scene");
    }
    const float period = PeriodFor(level);
    if (period != bot->BlockPushCD()) {
        bot->SetBlockPushCD(period);
    }
}

}  // namespace Scenes
