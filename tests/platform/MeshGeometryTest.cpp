/*
 * Checks the basic mesh shapes by measuring their triangles. Closed shapes are measured by the
 * volume they enclose and flat ones by the sum of their triangles' area vectors. Both measures
 * change sign when the winding is reversed, so a single number tests size and facing together.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/math/Math.h"
#include "platform/render/MeshGeometry.h"

namespace {

using Engine::MeshShape;
using Engine::Vector3;
using Vitrok::Platform::BuildGeometry;
using Vitrok::Platform::MeshGeometry;

// The volume a closed shape encloses: positive when its triangles wind outwards.
double SignedVolume(const MeshGeometry& mesh) {
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector3& a = mesh.vertices[mesh.indices[i]].position;
        const Vector3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vector3& c = mesh.vertices[mesh.indices[i + 2]].position;
        // Each triangle spans a tetrahedron with the origin, and the signed parts outside the
        // shape cancel out. Corners at (1, 0, 0), (0, 1, 0) and (0, 0, 1) add 1/6; with two of
        // them swapped they take 1/6 away.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

struct Solid {
    const char* name;
    MeshShape shape;
    double volume;
    // Flat triangles only come near a curved surface, so round shapes need more room than the
    // cube.
    double tolerance;
};

void PrintTo(const Solid& solid, std::ostream* out) {
    *out << solid.name;
}

class ClosedShape : public ::testing::TestWithParam<Solid> {};

TEST_P(ClosedShape, EnclosesItsVolumeWithTrianglesWindingOutwards) {
    const MeshGeometry mesh = BuildGeometry(GetParam().shape);
    // These checks come first because SignedVolume reads indices in threes and looks up vertices
    // without testing bounds.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const std::uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
    EXPECT_NEAR(SignedVolume(mesh), GetParam().volume, GetParam().tolerance);
    for (const auto& vertex : mesh.vertices) {
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    }
}

constexpr double kPi = std::numbers::pi;

// All the round shapes have radius 0.5. The capsule is a cylinder of height 1, about 0.785, plus a
// whole ball, about 0.524, so 1.309 together.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedShape,
    ::testing::Values(Solid{"Cube", MeshShape::Cube, 1.0, 1e-6},
                      Solid{"Sphere", MeshShape::Sphere, kPi / 6.0, 0.02},  // diameter 1
                      Solid{"Capsule", MeshShape::Capsule, kPi * 0.25 + 4.0 / 3.0 * kPi * 0.125,
                            0.03},  // 2 high
                      Solid{"Cylinder", MeshShape::Cylinder, kPi * 0.25 * 2.0, 0.03}),
    ::testing::PrintToStringParamName());

TEST(FlatShapes, PlaneFacesUpAndQuadFacesBack) {
    const auto facing = [](const MeshGeometry& mesh) {
        Vector3 sum(0.0f);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vector3& a = mesh.vertices[mesh.indices[i]].position;
            // Half the cross product of two edges points along the triangle's facing, with its
            // area as length. Triangles facing opposite ways would cancel, so the full area comes
            // out only when all of them agree.
            sum += glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a,
                              mesh.vertices[mesh.indices[i + 2]].position - a) /
                   2.0f;
        }
        return sum;
    };
    const Vector3 plane = facing(BuildGeometry(MeshShape::Plane));
    EXPECT_NEAR(plane.y, 100.0f, 1e-3f) << "10 x 10, facing up";
    const Vector3 quad = facing(BuildGeometry(MeshShape::Quad));
    EXPECT_NEAR(quad.z, -1.0f, 1e-5f) << "1 x 1, facing -z";
}

}  // namespace
