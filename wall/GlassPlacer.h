#pragma once

#include <vector>

#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/time/Sequence.h"
#include "wall/GlassPanel.h"

namespace Vitrok {

class CoinManager;
class Manikin;

// The glass wall: a grid of panels. After every paint it tests the painted panel's row and
// column; a line of one side's colour is cleared cell by cell, and every shattered panel yields
// units for its owner.
class GlassPlacer : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.GlassPlacer", GlassPlacer, Engine::Component)

public:
    // The grid, indexed [x][y]: x the column, y the row from the bottom; filled at the first frame.
    std::vector<std::vector<Engine::Ref<GlassPanel>>> Panels;

    void UpdateReferences(bool sceneObject) override;

    // A random panel that is not `owner`'s; none when every panel is theirs.
    Engine::Ref<GlassPanel> FindTargetFor(E_Owner owner);
    // Ends the level on the wall: stops its clearings, destroys the units it made and mends every
    // panel, cancelling the mendings still to come.
    void Reset();
    // A row or column is being cleared.
    bool IsClearing() const;

    Engine::Vector2Int BoardSize() const { return _boardSize; }
    // Every unit made since the last reset, in order; dead ones test false.
    const std::vector<Engine::Ref<Manikin>>& SpawnedUnits() const { return _mans; }
    // How many units were made for `owner` since the last reset, the dead included.
    int SpawnCount(E_Owner owner) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<GlassPlacer>& type);

    void CheckCombinations(GlassPanel& panel);
    // Whether the panel's row, or its column, carries its owner's colour throughout.
    bool CheckRow(Engine::Vector2Int position) const;
    bool CheckCollumns(Engine::Vector2Int position) const;
    Engine::Sequence DestroyRow(int y, float delay);
    Engine::Sequence DestroyCollumn(int x, float delay);
    Engine::Sequence ClearCells(std::vector<Engine::Vector2Int> cells, int vibrationMilliseconds, float delay);
    void SpawnManikin(const Engine::Vector3& position, E_Owner owner);
    void PlaceGlassPanels();
    void SpawnPanel(int x, int y);
    bool GridPositionOf(const GlassPanel& panel, Engine::Vector2Int& position) const;
    GlassPanel* PanelAt(int x, int y) const;

    Engine::Ref<Manikin> _manikinTemplate;
    Engine::Ref<GlassPanel> _panelTemplate;
    Engine::Ref<Engine::Transform> _parent;
    Engine::Vector2Int _boardSize;
    float _offsetX = 2.0f;
    float _offsetY = 2.0f;
    Engine::Ref<CoinManager> _coins;
    std::vector<Engine::Ref<Manikin>> _mans;
    std::vector<Engine::Ref<GlassPanel>> _panels;
    std::vector<E_Owner> _spawnedFor;  // runtime: the side of each unit in `_mans`
};

}  // namespace Vitrok
