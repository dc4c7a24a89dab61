#pragma once
// MeshCache: the GL copy of every mesh drawn so far, uploaded on first use and kept until the
// mesh itself is gone (meshes never change after they are made). Entries remember the mesh's life
// record, so a new mesh that happens to reuse a freed mesh's address is uploaded afresh.

#include "app/gl/Gl.h"
#include "engine/core/Object.h"

#include <memory>
#include <unordered_map>

namespace engine {
class Mesh;
}

namespace app::gl {

/// Vertex attribute locations shared by every scene shader.
struct MeshAttribute {
    static constexpr GLuint Position = 0;
    static constexpr GLuint Normal = 1;
    static constexpr GLuint Uv = 2;
};

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The mesh's buffers, uploading them the first time.
    const GpuMesh& Get(const engine::Mesh& mesh);
    /// Lets go of the buffers of meshes that no longer exist; true when there were any.
    bool ReleaseFreed();
    std::size_t size() const { return entries.size(); }

private:
    struct Entry {
        std::shared_ptr<engine::detail::Life> life;
        GpuMesh gpu;
    };
    static void Free(GpuMesh& gpu);

    std::unordered_map<const engine::Mesh*, Entry> entries;
};

}  // namespace app::gl
