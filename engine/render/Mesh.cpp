/*
 * Turns raw MeshData into a checked, complete mesh. The constructor takes over the data, validates
 * it, then fills in what was left out: normals, a single sub-mesh and the local bounds. Validation
 * has to run first because ComputeNormals uses the indices on the positions without checking them.
 * A failed check throws out of the constructor, so no half-built mesh exists.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Exceptions.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {
namespace {

std::string Problem(const std::string& meshName, const std::string& what) {
    return fmt::format("Mesh '{}': {}", meshName, what);
}

void Validate(const MeshData& data, const std::string& meshName) {
    const std::size_t count = data.positions.size();
    if (!data.normals.empty() && data.normals.size() != count)
        throw ArgumentError("normals",
                            Problem(meshName, fmt::format("{} normals for {} positions", data.normals.size(), count)));
    if (!data.uvs.empty() && data.uvs.size() != count)
        throw ArgumentError("uvs", Problem(meshName, fmt::format("{} uvs for {} positions", data.uvs.size(), count)));
    if (data.indices.size() % 3 != 0)
        throw ArgumentError("indices",
                            Problem(meshName, fmt::format("{} indices is not whole triangles", data.indices.size())));
    // With no positions, count is 0 and any index at all is refused.
    for (std::size_t i = 0; i < data.indices.size(); ++i)
        if (data.indices[i] >= count)
            throw ArgumentError("indices",
                                Problem(meshName, fmt::format("index {} at place {} is past the {} positions",
                                                              data.indices[i], i, count)));
    for (std::size_t i = 0; i < data.subMeshes.size(); ++i) {
        const SubMesh& sub = data.subMeshes[i];
        // Added in 64 bits because the sum can wrap in 32: start 4294967292 plus count 6 would
        // come out as 2 and pass the range test.
        const uint64_t end = uint64_t{sub.indexStart} + sub.indexCount;
        if (end > data.indices.size() || sub.indexStart % 3 != 0 || sub.indexCount % 3 != 0)
            throw ArgumentError("subMeshes",
                                Problem(meshName, fmt::format("sub-mesh {} (start {}, count {}) is not whole triangles "
                                                              "within the {} indices",
                                                              i, sub.indexStart, sub.indexCount, data.indices.size())));
    }
}

// Area-weighted corner normals: on flat-shaded geometry every corner gets its face's normal.
std::vector<Vec3> ComputeNormals(const MeshData& data) {
    std::vector<Vec3> normals(data.positions.size(), Vec3(0.0f));
    // Writing the bound as i + 2 < size keeps it right for an empty list, where size - 2 would
    // wrap to a huge unsigned value.
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives larger triangles more weight in a shared corner. For (0,0,0), (0,0,1), (1,0,0) it
        // is (0,1,0), facing up.
        const Vec3 face = glm::cross(data.positions[b] - data.positions[a], data.positions[c] - data.positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) {
        const float length = glm::length(n);
        n = length > 1e-12f ? n / length : Vec3(0, 1, 0);  // a corner of no real triangle faces up
    }
    return normals;
}

Bounds BoundsOf(const std::vector<Vec3>& positions) {
    if (positions.empty()) return {};
    // Starts from a real position; starting from zero would stretch the bounds to include the
    // origin for geometry that lies away from it.
    Vec3 low = positions.front(), high = positions.front();
    for (const Vec3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return Bounds::FromMinMax(low, high);
}

}  // namespace

Mesh::Mesh(MeshData data, std::string meshName) : NamedObject(std::move(meshName)), geometry(std::move(data)) {
    Validate(geometry, name);
    // Normals that were supplied are kept as they are, without being normalised.
    if (geometry.normals.empty()) geometry.normals = ComputeNormals(geometry);
    // Guarantees at least one sub-mesh, even for a mesh with no indices, where it covers 0
    // indices.
    if (geometry.subMeshes.empty()) geometry.subMeshes.push_back({0, static_cast<uint32_t>(geometry.indices.size())});
    localBounds = BoundsOf(geometry.positions);
}

}  // namespace engine
