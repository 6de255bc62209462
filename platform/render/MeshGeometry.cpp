#include "platform/render/MeshGeometry.h"

#include <cmath>
#include <numbers>

#include "engine/math/Math.h"

namespace Vitrok::Platform {

namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;

// Adds a triangle, turning it round when its winding disagrees with its vertices' normals.
void AddTriangle(MeshGeometry& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3& pa = mesh.vertices[a].position;
    const Vector3 facing =
        glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    const Vector3 normal =
        mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (glm::dot(facing, normal) < 0.0f) {
        std::swap(b, c);
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat four-sided face: corners in order around its edge.
void AddQuad(MeshGeometry& mesh, const Vector3& normal, const Vector3 (&corners)[4]) {
    static constexpr Vector2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back({corners[i], normal, kUv[i]});
    }
    AddTriangle(mesh, first, first + 1, first + 2);
    AddTriangle(mesh, first, first + 2, first + 3);
}

MeshGeometry Cube() {
    MeshGeometry mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            Vector3 normal(0.0f);
            normal[axis] = side;
            // Two directions across the face, seen from outside it.
            Vector3 across(0.0f);
            Vector3 up(0.0f);
            across[(axis + 1) % 3] = 0.5f;
            up[(axis + 2) % 3] = 0.5f;
            const Vector3 centre = normal * 0.5f;
            AddQuad(mesh, normal,
                    {centre - across - up, centre + across - up, centre + across + up,
                     centre - across + up});
        }
    }
    return mesh;
}

// A ring of vertices at height `y` with radius `radius`; normals from `normalOf`.
template <class NormalOf>
void AddRing(MeshGeometry& mesh, int segments, float y, float radius, float v, NormalOf normalOf) {
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * kPi * float(s) / float(segments);
        const Vector3 direction(std::cos(angle), 0.0f, std::sin(angle));
        mesh.vertices.push_back({direction * radius + Vector3(0, y, 0), normalOf(direction),
                                 Vector2(float(s) / float(segments), v)});
    }
}

// Joins consecutive rings added with AddRing.
void JoinRings(MeshGeometry& mesh, std::uint32_t firstRing, int rings, int segments) {
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = firstRing + r * stride + s;
            const std::uint32_t b = a + stride;
            AddTriangle(mesh, a, b, a + 1);
            AddTriangle(mesh, a + 1, b, b + 1);
        }
    }
}

// Rounded shapes: a sphere split at its equator, the halves `stretch` apart (a capsule), or not.
MeshGeometry Rounded(float radius, float stretch) {
    constexpr int kSegments = 24;
    constexpr int kRingsPerHalf = 8;
    MeshGeometry mesh;
    int rings = 0;
    for (const float half : {-1.0f, 1.0f}) {
        for (int r = 0; r <= kRingsPerHalf; ++r) {
            // Rings from the bottom pole up: the lower half to its equator, then the upper half.
            const float t = float(r) / kRingsPerHalf;
            const float latitude = (kPi / 2.0f) * (half < 0 ? t - 1.0f : t);
            const float ringRadius = radius * std::cos(latitude);
            const float y = radius * std::sin(latitude) + half * stretch;
            const float lift = std::sin(latitude);
            AddRing(mesh, kSegments, y, ringRadius, 0.5f + y / (2.0f * (radius + stretch)),
                    [&](const Vector3& d) {
                        return glm::normalize(d * std::cos(latitude) + Vector3(0, lift, 0));
                    });
            ++rings;
        }
    }
    JoinRings(mesh, 0, rings, kSegments);
    return mesh;
}

void AddCap(MeshGeometry& mesh, int segments, float y, float radius, float side) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vector3 normal(0.0f, side, 0.0f);
    mesh.vertices.push_back({Vector3(0, y, 0), normal, Vector2(0.5f, 0.5f)});
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * kPi * float(s) / float(segments);
        const Vector2 direction(std::cos(angle), std::sin(angle));
        mesh.vertices.push_back({Vector3(direction.x * radius, y, direction.y * radius), normal,
                                 Vector2(0.5f) + direction * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        AddTriangle(mesh, centre, centre + 1 + s, centre + 2 + s);
    }
}

MeshGeometry Cylinder() {
    constexpr int kSegments = 24;
    MeshGeometry mesh;
    const auto outward = [](const Vector3& d) { return d; };
    AddRing(mesh, kSegments, -1.0f, 0.5f, 0.0f, outward);
    AddRing(mesh, kSegments, 1.0f, 0.5f, 1.0f, outward);
    JoinRings(mesh, 0, 2, kSegments);
    AddCap(mesh, kSegments, -1.0f, 0.5f, -1.0f);
    AddCap(mesh, kSegments, 1.0f, 0.5f, 1.0f);
    return mesh;
}

// A grid of squares rather than one: a plane scaled to reach the horizon (the water) passes
// behind the camera, and a software rasteriser (SwiftShader, which draws the page in the browser
// tests) gives a triangle with a corner far behind the eye wrong depths in front of it, covering
// whatever stands there. Small triangles keep that to the few under the camera.
MeshGeometry Plane() {
    constexpr int kCells = 10;
    constexpr float kCell = 10.0f / kCells;
    MeshGeometry mesh;
    for (int row = 0; row <= kCells; ++row) {
        for (int column = 0; column <= kCells; ++column) {
            const float u = static_cast<float>(column) / kCells;
            const float v = static_cast<float>(row) / kCells;
            mesh.vertices.push_back({Vector3(-5.0f + column * kCell, 0, -5.0f + row * kCell),
                                     Vector3(0, 1, 0), Vector2(u, v)});
        }
    }
    const auto at = [](int row, int column) {
        return static_cast<std::uint32_t>(row * (kCells + 1) + column);
    };
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            AddTriangle(mesh, at(row, column), at(row, column + 1), at(row + 1, column + 1));
            AddTriangle(mesh, at(row, column), at(row + 1, column + 1), at(row + 1, column));
        }
    }
    return mesh;
}

MeshGeometry Quad() {
    MeshGeometry mesh;
    AddQuad(mesh, Vector3(0, 0, -1),
            {Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0),
             Vector3(-0.5f, 0.5f, 0)});
    return mesh;
}

}  // namespace

MeshGeometry BuildGeometry(Engine::MeshShape shape) {
    switch (shape) {
        case Engine::MeshShape::Cube:
            return Cube();
        case Engine::MeshShape::Sphere:
            return Rounded(0.5f, 0.0f);
        case Engine::MeshShape::Capsule:
            return Rounded(0.5f, 0.5f);
        case Engine::MeshShape::Cylinder:
            return Cylinder();
        case Engine::MeshShape::Plane:
            return Plane();
        case Engine::MeshShape::Quad:
            return Quad();
    }
    return Cube();
}

}  // namespace Vitrok::Platform
