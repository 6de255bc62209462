#pragma once

#include <memory>
#include <string>

namespace Engine {

// The shapes the renderer can draw, each of unit size around the origin (a cube of edge 1, a
// sphere of diameter 1, a capsule 2 high, a plane of 10 × 10 facing up, a quad of 1 × 1 facing
// back towards -z).
enum class MeshShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

struct Mesh {
    std::string name;
    MeshShape shape = MeshShape::Cube;

    static std::shared_ptr<Mesh> Of(MeshShape shape);
};

}  // namespace Engine
