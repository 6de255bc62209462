#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Vitrok::Platform {

struct MeshVertex {
    Engine::Vector3 position;
    Engine::Vector3 normal;
    Engine::Vector2 uv;
};

// Vertices and triangles of one shape. Every triangle winds so that the cross product of its
// first two edges points out of the shape, along its vertices' normals.
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The engine's shapes at the sizes engine/render/Mesh.h gives them.
MeshGeometry BuildGeometry(Engine::MeshShape shape);

}  // namespace Vitrok::Platform
