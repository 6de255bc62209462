#pragma once

#include <vector>

#include "blocks/Block.h"
#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"
#include "meta/CoinManager.h"
#include "meta/PlayerStats.h"
#include "meta/Settings.h"
#include "units/MainTower.h"
#include "units/Manikin.h"
#include "units/Towers.h"
#include "wall/GlassPanel.h"
#include "wall/GlassPlacer.h"

namespace Testing {

inline constexpr Engine::Color kPlayerColor{0.2f, 0.55f, 1.0f, 1.0f};
inline constexpr Engine::Color kBotColor{1.0f, 0.3f, 0.25f, 1.0f};

// What a battlefield is made of; every part is optional so that a test builds the least it needs.
struct BattlefieldOptions {
    Engine::Vector2Int board{4, 3};
    Engine::Vector3 wallOrigin{-3.0f, 1.5f, 0.0f};
    bool vibration = true;
    bool towers = true;
    int towerHealth = 10;
    float doubleChance = 0.0f;  // bonuses off unless a test asks
    float tripleChance = 0.0f;
};

// A battlefield built from the game's own templates: side colours, settings, the player record
// and coins, the ground, the wall, and a tower per side (the player's at -z, the bot's at +z).
class Battlefield {
public:
    explicit Battlefield(Engine::World& world, const BattlefieldOptions& options = {});

    Engine::World& world;
    Vitrok::PlayerStats* stats = nullptr;
    Vitrok::CoinManager* coins = nullptr;
    Vitrok::Settings* settings = nullptr;
    Vitrok::GlassPlacer* wall = nullptr;
    Vitrok::MainTower* playerTower = nullptr;
    Vitrok::MainTower* botTower = nullptr;
    Engine::Ref<Vitrok::Manikin> unitTemplate;
    Engine::Ref<GlassPanel> panelTemplate;
    std::vector<Engine::Ref<Vitrok::Block>> blocks;

    GlassPanel& Panel(int x, int y) const { return *wall->Panels.at(static_cast<std::size_t>(x)).at(static_cast<std::size_t>(y)); }
    // Paints a panel as a chunk does: the owner changes and the paint event is raised.
    void Paint(int x, int y, E_Owner side) const;
    // Units alive in the scene.
    std::vector<Engine::Ref<Vitrok::Manikin>> LiveUnits() const;
    // Steps the world for `seconds` in frames of `dt`.
    void Run(double seconds, float dt = 0.02f) const;
};

}  // namespace Testing
