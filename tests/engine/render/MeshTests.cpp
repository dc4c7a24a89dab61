// Built-in shapes must be closed, outward-facing solids (or single faces facing the stated way):
// an inverted or missing face shows as a hole or a black face in the level.

#include "engine/core/Exceptions.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace {

using engine::Mesh;
using engine::MeshData;
using engine::Vec3;

// Enclosed volume by the divergence theorem: positive only when every face winds outwards, equal
// to the solid's volume only when no face is missing.
double SignedVolume(const Mesh& mesh) {
    // Each term is six times the signed volume of the tetrahedron between the origin and one
    // triangle, hence the division at the end. Parts outside the solid cancel out on a closed
    // mesh. The 2 x 3 x 4 box sums to 144 and gives 24; dropping one of its twelve triangles would
    // give 22.
    double volume = 0;
    const auto& p = mesh.positions();
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i < idx.size(); i += 3)
        volume += glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]]));
    return volume / 6.0;
}

// Adds up one triangle per side, with the radius measured to the corners. For radius 1 and 12
// corners this is 6 * sin(30 degrees) = 3, not pi, so the cylinder of height 2 holds 6.
double RegularPolygonArea(float radius, int corners) {
    return 0.5 * corners * radius * radius * std::sin(2.0 * std::numbers::pi / corners);
}

// Needs whole triangles with some area: a degenerate one has no direction to normalise, and its
// comparisons fail. The ASSERT leaves only this helper, so the calling test goes on after it.
void ExpectCornersAgreeWithWinding(const Mesh& mesh) {
    const auto& p = mesh.positions();
    const auto& n = mesh.normals();
    const auto& idx = mesh.indices();
    ASSERT_EQ(mesh.uvs().size(), p.size());
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 face = glm::normalize(glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]));
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(glm::length(n[idx[i + k]]), 1.0f, 1e-5f);
            // The limit allows about 2.5 degrees. Sides of a 12-sided cylinder turn by 30 degrees,
            // so a corner normal averaged over two sides would be 15 degrees off (0.966) and fail;
            // neighbouring sides therefore need separate vertices.
            EXPECT_GT(glm::dot(face, n[idx[i + k]]), 0.999f) << "triangle " << i / 3;  // flat shading
        }
    }
    for (const auto& uv : mesh.uvs()) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1 + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1 + 1e-5f);
    }
}

TEST(MeshTest, SolidsAreClosedAndFaceOutwards) {
    struct Row {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        double volume;
        Vec3 size;
    };
    // Roof and wedge fill half their box: 4 * 1 * 2 / 2 = 4 and 1 * 2 * 3 / 2 = 3. The round
    // shapes use corner counts divisible by four, so that corners can lie on both the x and z axes
    // and the bounds equal the full diameter.
    const Row rows[] = {
        {"box", Mesh::Box({2, 3, 4}), 24.0, {2, 3, 4}},
        {"roof", Mesh::Roof({4, 1, 2}), 4.0, {4, 1, 2}},
        {"wedge", Mesh::Wedge({1, 2, 3}), 3.0, {1, 2, 3}},
        {"cylinder", Mesh::Cylinder(1.0f, 2.0f, 12), RegularPolygonArea(1, 12) * 2, {2, 2, 2}},
        {"cone", Mesh::Cone(0.5f, 3.0f, 8), RegularPolygonArea(0.5f, 8) * 3 / 3, {1, 3, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<Mesh>& mesh = row.mesh;
        ExpectCornersAgreeWithWinding(*mesh);
        // The tolerance grows with the volume, so small and large shapes are held to the same
        // relative error.
        EXPECT_NEAR(SignedVolume(*mesh), row.volume, 1e-4 * row.volume);
        EXPECT_NEAR(mesh->bounds().size.y, row.size.y, 1e-5f);
        EXPECT_NEAR(mesh->bounds().size.z, row.size.z, 1e-5f);
        EXPECT_NEAR(mesh->bounds().size.x, row.size.x, 1e-5f);
        EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 1e-5f);
        EXPECT_EQ(mesh->subMeshCount(), 1u);
        // The one sub-mesh must span the whole index list, or some triangles would belong to no
        // sub-mesh.
        EXPECT_EQ(mesh->subMeshes()[0].indexCount, mesh->indices().size());
    }
}

TEST(MeshTest, RoofRidgeRunsAlongXAtTheTop) {
    const auto roof = Mesh::Roof({4, 2, 6});
    int ridgeCorners = 0;
    for (const Vec3& p : roof->positions()) {
        // The roof is 2 high and centred, so its ridge lies at y = 1; the margin absorbs rounding.
        if (p.y < 0.99f) continue;
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);  // only the ridge is at the top
        ++ridgeCorners;
    }
    // Without this count the loop would also pass for a roof with no vertex near the top.
    EXPECT_GT(ridgeCorners, 0);
}

TEST(MeshTest, FlatShapesFaceTheirStatedWay) {
    struct Row {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 facing;
        Vec3 size;
    };
    // The edges (0, 1, 0) and (1, 0, 0) cross to (0, 0, -1), so this order faces -z. Swapping two
    // corners would turn it round.
    const auto shard = Mesh::FromTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, "Shard");
    const Row rows[] = {
        {"plane faces up", Mesh::Plane(10, 6), {0, 1, 0}, {10, 0, 6}},
        {"quad faces the camera", Mesh::Quad(2, 1), {0, 0, -1}, {2, 1, 0}},
        {"triangle clockwise seen from -z", shard, {0, 0, -1}, {1, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectCornersAgreeWithWinding(*row.mesh);
        for (const Vec3& n : row.mesh->normals()) EXPECT_GT(glm::dot(n, row.facing), 0.999f);
        const Vec3 size = row.mesh->bounds().size;
        EXPECT_NEAR(size.x, row.size.x, 1e-5f);
        EXPECT_NEAR(size.y, row.size.y, 1e-5f);
        EXPECT_NEAR(size.z, row.size.z, 1e-5f);
    }
}

TEST(MeshTest, BadGeometryIsRefusedWithItsReason) {
    struct Row {
        const char* what;
        MeshData data;
        const char* fragment;
    };
    // Each row breaks one rule and leaves the rest valid, so the expected fragment can only come
    // from that check. In the last row a sub-mesh starting at 0 asks for 6 indices where 3 exist.
    const Row rows[] = {
        {"index past the end", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 3}, {}}, "index 3"},
        {"broken triangle", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1}, {}}, "whole triangles"},
        {"uv count", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {{0, 0}}, {0, 1, 2}, {}}, "1 uvs for 3 positions"},
        {"sub-mesh outside", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2}, {{0, 6}}}, "sub-mesh 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            // The constructor does the checking, so the failure line below is reached only when
            // bad data got through.
            Mesh mesh(row.data, "Broken");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ArgumentError& error) {
            EXPECT_NE(std::string(error.what()).find(row.fragment), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("Broken"), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(Mesh::FromTriangles({{0, 0, 0}, {1, 0, 0}}, "Two"), engine::ArgumentError);
    EXPECT_THROW(Mesh::Box({1, 0, 1}), engine::ArgumentOutOfRange);
    EXPECT_THROW(Mesh::Cylinder(1, 1, 2), engine::ArgumentOutOfRange);
}

TEST(MeshTest, MissingNormalsAreComputedAndSubMeshesKept) {
    MeshData data;
    // The triangles share no vertices and wind opposite ways, the first towards -z and the second
    // towards +z. One normal from each is enough to show that they are computed per triangle.
    data.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    data.indices = {0, 1, 2, 3, 4, 5};
    data.subMeshes = {{0, 3}, {3, 3}};
    const Mesh mesh(data, "Two");
    EXPECT_EQ(mesh.subMeshCount(), 2u);
    EXPECT_GT(glm::dot(mesh.normals()[0], Vec3(0, 0, -1)), 0.999f);
    EXPECT_GT(glm::dot(mesh.normals()[3], Vec3(0, 0, 1)), 0.999f);
}

}  // namespace
