/*
 * Packs a mesh's positions, normals and uvs into one interleaved vertex buffer with a 32-bit index
 * buffer beside it, and keeps the GL names in a map keyed by the mesh's address. Get answers from
 * that map or uploads on the spot, while ReleaseFreed sweeps out entries whose life record is
 * marked freed. Uploading, sweeping and destruction all call GL, so the context must be current
 * for each.
 */
#include "app/gl/MeshCache.h"

#include "engine/render/Mesh.h"

#include <vector>

namespace app::gl {
namespace {

// Eight floats, 32 bytes: position at byte 0, normal at 12, uv at 24. Upload takes the offsets
// from here but writes the component counts 3, 3 and 2 itself.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

GpuMesh Upload(const engine::Mesh& mesh) {
    const auto& positions = mesh.positions();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uvs();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = vertices[i];
        // A mesh may have fewer normals or uvs than positions; the vertices left over keep an
        // upward normal and uv (0, 0).
        v = Vertex{{positions[i].x, positions[i].y, positions[i].z}, {0, 1, 0}, {0, 0}};
        if (i < normals.size()) {
            v.normal[0] = normals[i].x;
            v.normal[1] = normals[i].y;
            v.normal[2] = normals[i].z;
        }
        if (i < uvs.size()) {
            v.uv[0] = uvs[i].x;
            v.uv[1] = uvs[i].y;
        }
    }
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(MeshAttribute::Position);
    glVertexAttribPointer(MeshAttribute::Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(MeshAttribute::Normal);
    glVertexAttribPointer(MeshAttribute::Normal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(MeshAttribute::Uv);
    glVertexAttribPointer(MeshAttribute::Uv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    return gpu;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, entry] : entries) Free(entry.gpu);
}

void MeshCache::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
    gpu = GpuMesh{};
}

const GpuMesh& MeshCache::Get(const engine::Mesh& mesh) {
    auto found = entries.find(&mesh);
    // The entry shares ownership of the old record, so a new mesh's record cannot have the same
    // address and match by accident.
    if (found != entries.end() && found->second.life == mesh.lifeRecord()) return found->second.gpu;
    if (found != entries.end()) {
        Free(found->second.gpu);
        entries.erase(found);
    }
    // References into an unordered_map survive rehashing, so the returned one holds until this
    // entry is erased.
    Entry& entry = entries[&mesh];
    entry.life = mesh.lifeRecord();
    entry.gpu = Upload(mesh);
    return entry.gpu;
}

bool MeshCache::ReleaseFreed() {
    bool released = false;
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.life->freed) {
            ++it;
            continue;
        }
        Free(it->second.gpu);
        it = entries.erase(it);
        released = true;
    }
    return released;
}

}  // namespace app::gl
