#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"

namespace Scenes {

// The battle's wall and the blocks thrown at it share one grid: a launched block grows to
// kBlockGrowth times its size, and grown it lays one chunk on the centre of every cell it
// covers. Positions are world units; the wall stands across the middle at z = 0.
inline constexpr Engine::Vector2Int kBoard{6, 5};
inline constexpr float kCellSpacing = 1.6f;
inline constexpr Engine::Vector3 kWallOrigin{-4.0f, 1.1f, 0.0f};  // centre of panel [0, 0]
inline constexpr float kBlockGrowth = 2.0f;
inline constexpr float kChunkSpacing = kCellSpacing / kBlockGrowth;

// A block shape: the cells its chunks take, in chunk order, as offsets from the chunk that lands
// on the panel under the cross. A shape with a middle chunk is aimed by it, so that the cells it
// paints lie symmetrically round the aimed panel as the shape does round its middle.
struct BlockShape {
    std::string name;
    std::vector<Engine::Vector2Int> cells;
};

// The game's block shapes, in the order of their templates.
const std::vector<BlockShape>& BlockShapes();

}  // namespace Scenes
