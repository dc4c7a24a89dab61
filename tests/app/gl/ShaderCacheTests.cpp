// The shader programs' binaries kept in the data folder: a second window loads them instead of
// compiling and draws the same picture, and binaries the driver refuses are compiled again and
// replaced.

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "tests/app/window/GlTestWorld.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace app_test {
namespace {

class ShaderCacheTest : public GlTest {
protected:
    std::filesystem::path Folder() const { return world.dataDir() / "shader-cache"; }

    /// The size of every cached binary, by file name.
    std::map<std::string, std::uintmax_t> Binaries() const {
        std::map<std::string, std::uintmax_t> sizes;
        if (!std::filesystem::exists(Folder())) return sizes;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            sizes[entry.path().filename().string()] = entry.file_size();
        return sizes;
    }

    /// A lit box and an unlit one over the sky, drawn once.
    engine::Bitmap DrawScene() {
        engine::Node& cameraNode = engine::Node::Create("Camera");
        std::vector<engine::Node*> made{&cameraNode};
        cameraNode.localPosition = engine::Vec3(0, 0, -10);
        auto& camera = cameraNode.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5;
        const std::pair<std::string_view, engine::Vec3> boxes[] = {{engine::Shader::Lit, {-1.5f, 0, 0}},
                                                                   {engine::Shader::Unlit, {1.5f, 0, 0}}};
        for (const auto& [shader, at] : boxes) {
            engine::Node& node = engine::Node::Create(std::string(shader));
            made.push_back(&node);
            node.localPosition = at;
            auto& renderer = node.AddComponent<engine::MeshRenderer>();
            renderer.mesh = engine::Mesh::Box(engine::Vec3(2));
            auto material = engine::Material::Create(shader, node.name);
            material->SetColor({0.8f, 0.4f, 0.3f, 1});
            renderer.SetSharedMaterial(material);
        }
        Draw();
        engine::Bitmap picture = Screen();
        for (engine::Node* node : made) node->Destroy();
        Draw();
        return picture;
    }

    void Reopen() {
        window.reset();
        OpenWindow(Width, Height);
    }
};

TEST_F(ShaderCacheTest, ASecondWindowDrawsTheSameFromTheCachedBinariesAndRefusedOnesAreReplaced) {
    // The window builds the plain programs as it opens and the others when they are first drawn.
    const engine::Bitmap compiled = DrawScene();
    const std::map<std::string, std::uintmax_t> written = Binaries();
    if (written.empty()) GTEST_SKIP() << "this GL driver offers no program binaries";

    Reopen();
    ASSERT_TRUE(window);
    EXPECT_EQ(DrawScene().pixels, compiled.pixels);
    EXPECT_EQ(Binaries(), written) << "loaded, not written again";

    for (const auto& [name, size] : written) std::ofstream(Folder() / name, std::ios::trunc) << "not a program";
    Reopen();
    ASSERT_TRUE(window);
    EXPECT_EQ(DrawScene().pixels, compiled.pixels);
    EXPECT_EQ(Binaries(), written) << "each refused binary is compiled again and replaced";
}

}  // namespace
}  // namespace app_test
