/*
 * Makes a new, separately owned mesh for each request.
 */
#include "engine/render/Mesh.h"

namespace Engine {

std::shared_ptr<Mesh> Mesh::Of(MeshShape shape) {
    // Must keep the order of MeshShape, whose value is the index.
    static const char* const kNames[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    return std::make_shared<Mesh>(Mesh{kNames[static_cast<int>(shape)], shape});
}

}  // namespace Engine
