#pragma once
// Mesh: triangle geometry with normals, texture coordinates, sub-meshes (one material slot each)
// and local bounds. Meshes are assets shared by every renderer that shows them. The built-in
// shapes are flat shaded (each face has its own corners) so low-poly edges read clearly.
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to; seen from
// that side its corners run clockwise (the engine's left-handed convention).

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

/// Geometry before it becomes a mesh, as generated or loaded.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;       // one per position; empty: computed from the triangles
    std::vector<Vec2> uvs;           // one per position, or empty
    std::vector<uint32_t> indices;   // three per triangle
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh over every index
};

class Mesh final : public NamedObject {
public:
    /// Checks the data; throws ArgumentError naming the first problem (an index past the
    /// positions, counts that do not match, a sub-mesh outside the indices).
    Mesh(MeshData data, std::string meshName);

    // --- Built-in shapes, centred on the origin; sizes are full sizes and must be positive ---
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
    /// A gable roof: the ridge runs along x at the top, the slopes fall to the front and back edges.
    static std::shared_ptr<Mesh> Roof(const Vec3& size = Vec3(1.0f));
    /// A ramp: full bottom, upright back face (+z), the slope falls to the front bottom edge.
    static std::shared_ptr<Mesh> Wedge(const Vec3& size = Vec3(1.0f));
    /// Upright along y, sides of `segments` flat faces (at least 3).
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    /// Apex up, base of `segments` corners (at least 3).
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    /// Flat ground in the x-z plane, facing up.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
    /// A card in the x-y plane, facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    /// Flat shaded from triangle corners, three per triangle, each clockwise seen from its front.
    /// Throws ArgumentError when the count is not a multiple of three.
    static std::shared_ptr<Mesh> FromTriangles(const std::vector<Vec3>& corners, std::string meshName);

    const std::vector<Vec3>& positions() const { return geometry.positions; }
    const std::vector<Vec3>& normals() const { return geometry.normals; }
    const std::vector<Vec2>& uvs() const { return geometry.uvs; }
    const std::vector<uint32_t>& indices() const { return geometry.indices; }
    const std::vector<SubMesh>& subMeshes() const { return geometry.subMeshes; }
    std::size_t subMeshCount() const { return geometry.subMeshes.size(); }
    std::size_t triangleCount() const { return geometry.indices.size() / 3; }
    /// Local bounds of the positions.
    const Bounds& bounds() const { return localBounds; }

private:
    MeshData geometry;
    Bounds localBounds;
};

}  // namespace engine
