/*
 * Builds a grid of glass panels and turns completed lines into units. Start fills the grid; after
 * that CheckCombinations, reached through a static event, works out a painted panel's cell, tests
 * its row and column, and starts a timed clearing for each full line. ClearCells serves both
 * directions: it breaks a panel, spawns one to three units for its owner, makes it neutral, waits
 * and goes on. Units and their sides are recorded until Reset, which stops the clearings, destroys
 * the units and restores the panels.
 */
#include "wall/GlassPlacer.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockChunk.h"
#include "engine/math/Math.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Sequence.h"
#include "meta/CoinManager.h"
#include "meta/Settings.h"
#include "units/Manikin.h"

namespace Vitrok {

namespace {
// The waits between steps of a clearing: five plain panels take 5 * 0.1 = 0.5 in a row and 5 *
// 0.25 = 1.25 in a column.
constexpr float kRowStep = 0.1f;
constexpr float kColumnStep = 0.25f;
constexpr int kRowVibration = 70;
constexpr int kColumnVibration = 100;
}  // namespace

void GlassPlacer::Describe(Engine::TypeBuilder<GlassPlacer>& type) {
    type.Field("_manikinTemplate", &GlassPlacer::_manikinTemplate);
    type.Field("_panelTemplate", &GlassPlacer::_panelTemplate);
    type.Field("_parent", &GlassPlacer::_parent);
    type.Field("_boardSize", &GlassPlacer::_boardSize);
    type.Field("_offsetX", &GlassPlacer::_offsetX);
    type.Field("_offsetY", &GlassPlacer::_offsetY);
    type.Field("_coins", &GlassPlacer::_coins);
}

void GlassPlacer::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _coins = GetWorld().FindObjectOfType<CoinManager>(true);
    }
}

void GlassPlacer::OnEnable() {
    // Subscribed only while enabled, so a disabled wall starts no clearing; OnDisable must name
    // the same method.
    BlockChunk::OnPainPanel.Subscribe(*this, &GlassPlacer::CheckCombinations);
}

void GlassPlacer::OnDisable() {
    BlockChunk::OnPainPanel.Unsubscribe(*this, &GlassPlacer::CheckCombinations);
}

// ---- Building --------------------------------------------------------------------------------

void GlassPlacer::Start() {
    PlaceGlassPanels();
}

void GlassPlacer::PlaceGlassPanels() {
    // Zero is allowed and gives a wall without panels. A negative size is refused here because the
    // casts below would turn it into a huge count.
    if (_boardSize.x < 0 || _boardSize.y < 0) {
        throw Engine::EngineError("the wall on '" + Name() + "' has a negative board size");
    }
    Panels.assign(static_cast<std::size_t>(_boardSize.x),
                  std::vector<Engine::Ref<GlassPanel>>(static_cast<std::size_t>(_boardSize.y)));
    for (int x = 0; x < _boardSize.x; ++x) {
        for (int y = 0; y < _boardSize.y; ++y) {
            SpawnPanel(x, y);
        }
    }
}

void GlassPlacer::SpawnPanel(int x, int y) {
    Engine::Transform& parent = *_parent;
    const GlassPanel& original = *_panelTemplate;
    // With spacings of 1.5 and 2, cell (2, 1) lies at (3, 2) from the parent. GridPositionOf
    // divides by the same spacings to get the cell back.
    const Engine::Vector3 position =
        parent.Position() + Engine::Vector3(_offsetX * static_cast<float>(x), _offsetY * static_cast<float>(y), 0.0f);
    const Engine::Ref<GlassPanel> panel =
        GetWorld().Instantiate(original, position, original.GetTransform().LocalRotation(), &parent);
    // Each panel is held twice: by column, then row, for the line tests, and in order of creation
    // for Reset.
    Panels[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = panel;
    _panels.push_back(panel);
}

GlassPanel* GlassPlacer::PanelAt(int x, int y) const {
    // The indices are not checked, so callers must pass a cell inside the board. The result is
    // null for a cell whose handle is empty.
    return Panels[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Get();
}

// ---- Line tests ------------------------------------------------------------------------------

bool GlassPlacer::GridPositionOf(const GlassPanel& panel, Engine::Vector2Int& position) const {
    const Engine::Vector3 local = panel.GetTransform().LocalPosition();
    // Rounded to the nearest cell: a division by the spacing can land just below a whole number.
    const float x = std::round(local.x / _offsetX);
    const float y = std::round(local.y / _offsetY);
    // Written as a negated whole so that NaN, from 0 / 0 with a zero spacing, is refused as well.
    // The size test covers a grid that has not been built yet. A quotient of -0.3 rounds to -0 and
    // still passes as cell 0.
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(_boardSize.x) && y < static_cast<float>(_boardSize.y)) ||
        static_cast<std::size_t>(x) >= Panels.size()) {
        return false;
    }
    position = {static_cast<int>(x), static_cast<int>(y)};
    return true;
}

void GlassPlacer::CheckCombinations(GlassPanel& panel) {
    Engine::Vector2Int position;
    if (!GridPositionOf(panel, position)) {
        GetWorld().GetLog().Error("the panel '" + panel.Name() + "' lies outside the grid of the wall on '" + Name() +
                                  "': its placement under the wall must divide by the spacing");
        return;
    }
    // Both lines are tested before either clearing begins: a clearing handles its first panel at
    // once, and would otherwise reset a panel the two lines share before the second test reads it.
    const bool row = CheckRow(position);
    const bool column = CheckCollumns(position);
    if (row) {
        StartCoroutine(DestroyRow(position.y, kRowStep));
    }
    if (column) {
        StartCoroutine(DestroyCollumn(position.x, kColumnStep));
    }
}

// Counts down from the board's width, from the panel to the high end and then to the low end. On a
// board five wide with the panel at x = 2, the loops visit 2, 3, 4 and then 1, 0; five matches
// leave 0. An empty cell takes nothing off, so a row with a gap is not complete.
bool GlassPlacer::CheckRow(Engine::Vector2Int position) const {
    const E_Owner owner = PanelAt(position.x, position.y)->Owner();
    int count = _boardSize.x;
    for (int index = position.x; index < _boardSize.x; ++index) {
        if (const GlassPanel* cell = PanelAt(index, position.y); cell && cell->Owner() == owner) {
            --count;
        }
    }
    for (int index = position.x - 1; index >= 0; --index) {
        if (const GlassPanel* cell = PanelAt(index, position.y); cell && cell->Owner() == owner) {
            --count;
        }
    }
    return count == 0;
}

// The same count along y at a fixed x, starting from the board's height.
bool GlassPlacer::CheckCollumns(Engine::Vector2Int position) const {
    const E_Owner owner = PanelAt(position.x, position.y)->Owner();
    int count = _boardSize.y;
    for (int index = position.y; index < _boardSize.y; ++index) {
        if (const GlassPanel* cell = PanelAt(position.x, index); cell && cell->Owner() == owner) {
            --count;
        }
    }
    for (int index = position.y - 1; index >= 0; --index) {
        if (const GlassPanel* cell = PanelAt(position.x, index); cell && cell->Owner() == owner) {
            --count;
        }
    }
    return count == 0;
}

// ---- Clearing --------------------------------------------------------------------------------

Engine::Sequence GlassPlacer::DestroyRow(int y, float delay) {
    std::vector<Engine::Vector2Int> cells;
    for (int x = 0; x < _boardSize.x; ++x) {
        cells.push_back({x, y});
    }
    // This function only builds the list and returns the sequence that ClearCells makes. The cells
    // go in by value, so they stay alive while the clearing waits.
    return ClearCells(std::move(cells), kRowVibration, delay);
}

Engine::Sequence GlassPlacer::DestroyCollumn(int x, float delay) {
    std::vector<Engine::Vector2Int> cells;
    for (int y = 0; y < _boardSize.y; ++y) {
        cells.push_back({x, y});
    }
    return ClearCells(std::move(cells), kColumnVibration, delay);
}

Engine::Sequence GlassPlacer::ClearCells(std::vector<Engine::Vector2Int> cells, int vibrationMilliseconds,
                                         float delay) {
    // One vibration for the whole line, before its first panel breaks.
    if (Settings::Instance()->Vibration) {
        GetWorld().GetDevice().Vibrate(vibrationMilliseconds);
    }
    for (const Engine::Vector2Int cell : cells) {
        const Engine::Ref<GlassPanel> panel(PanelAt(cell.x, cell.y));
        if (!panel) {
            continue;
        }
        // Breaking leaves the owner and bonus flags as they were, and the spawns below depend on
        // them.
        panel->SetBroke();
        SpawnManikin(panel->GetManikinPos(), panel->Owner());
        // A doubled panel passes only this test and gives two units; a tripled one passes this and
        // the next and gives three. Each extra unit comes one delay after the one before.
        if (panel->IsDoubled() || panel->IsTripled()) {
            co_await Engine::Wait(delay);
            SpawnManikin(panel->GetManikinPos(), panel->Owner());
        }
        if (panel->IsTripled()) {
            co_await Engine::Wait(delay);
            SpawnManikin(panel->GetManikinPos(), panel->Owner());
        }
        // Done after the last spawn, since each spawn reads the owner. Once neutral, the broken
        // panel no longer helps to complete a line for the side that had painted it; Restore mends
        // it later.
        panel->SetOwner(E_Owner::neutral);
        co_await Engine::Wait(delay);
    }
}

void GlassPlacer::SpawnManikin(const Engine::Vector3& position, E_Owner owner) {
    // One coin for each unit, so a tripled panel of the player's earns 3.
    if (owner == E_Owner::player) {
        _coins->AddEarnedCoins(1);
    }
    const Manikin& original = *_manikinTemplate;
    const Engine::Ref<Manikin> unit =
        GetWorld().Instantiate(original, position, original.GetTransform().LocalRotation());
    unit->SetOwner(owner);
    _mans.push_back(unit);
    // Kept in step with _mans, entry for entry. With the side stored apart from the unit,
    // SpawnCount can still count a unit that is gone.
    _spawnedFor.push_back(owner);
}

// Counts the side's units spawned since the last Reset, whether or not they are still alive.
int GlassPlacer::SpawnCount(E_Owner owner) const {
    return static_cast<int>(std::count(_spawnedFor.begin(), _spawnedFor.end(), owner));
}

// ---- Targets and reset -----------------------------------------------------------------------

Engine::Ref<GlassPanel> GlassPlacer::FindTargetFor(E_Owner owner) {
    std::vector<Engine::Ref<GlassPanel>> candidates;
    for (const auto& column : Panels) {
        for (const Engine::Ref<GlassPanel>& panel : column) {
            // Neutral panels qualify along with those of the other side.
            if (panel && panel->Owner() != owner) {
                candidates.push_back(panel);
            }
        }
    }
    // When this side owns the whole wall, or there are no panels, the caller gets an empty handle.
    if (candidates.empty()) {
        return {};
    }
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(index)];
}

bool GlassPlacer::IsClearing() const {
    // Asking the scheduler instead of keeping a flag covers a row and a column clearing at the
    // same time.
    return GetWorld().GetScheduler().IsRunningSequences(*this);
}

void GlassPlacer::Reset() {
    // A clearing cut short would go on shattering its line, and a mending still to come would
    // undo a paint, in the next level.
    StopAllCoroutines();
    for (const Engine::Ref<Manikin>& unit : _mans) {
        // Units that are already gone leave empty handles, which are passed over.
        if (Manikin* alive = unit.Get()) {
            GetWorld().Destroy(alive->GetGameObject());
        }
    }
    _mans.clear();
    _spawnedFor.clear();
    for (const Engine::Ref<GlassPanel>& panel : _panels) {
        // The name must be the one SetBroke schedules under. Restore then runs on whole panels as
        // well as broken ones, so paint is removed and the bonuses are rolled again.
        panel->CancelInvoke("Restore");
        panel->Restore();
    }
}

}  // namespace Vitrok
