// What each camera draws and in which order: the flying copy on top of everything, the tray
// copies after the scene's transparent geometry, nothing from layers a camera does not see.

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Camera;
using engine::CameraView;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Node;
using engine::Vec3;

// Each test gets a new world with one unrotated orthographic camera at z = -10. It looks along +z,
// so a part at z = 1 is 11 units in front of it and a larger z means farther away.
class DrawListTest : public testing::Test {
protected:
    DrawListTest() {
        Node& eye = Node::Create("Level Camera");
        eye.localPosition = {0, 0, -10};
        camera = &eye.AddComponent<Camera>();
        camera->orthographic = true;
    }

    // Returns the renderer so that a test can go on to switch it off, swap its mesh or replace its
    // materials.
    MeshRenderer& Add(const char* name, float z, int queue, int sortingOrder = 0, int layer = 0) {
        Node& node = Node::Create(name);
        node.localPosition = {0, 0, z};
        node.layer = layer;
        MeshRenderer& renderer = node.AddComponent<MeshRenderer>();
        renderer.mesh = box;
        // A new material for each part keeps the queue set on the next line from reaching other
        // parts.
        renderer.SetSharedMaterial(Material::Create(engine::Shader::Lit, name));
        renderer.material()->SetRenderQueue(queue);
        renderer.SetSortingOrder(sortingOrder);
        return renderer;
    }

    static std::vector<std::string> ItemNames(const CameraView& view) {
        std::vector<std::string> names;
        // A renderer that yields several items appears once for each of them.
        for (const auto& item : view.items) names.push_back(item.renderer->node().name);
        return names;
    }

    std::vector<std::string> DrawOrder() {
        CameraView view;
        world.engine().render().BuildView(*camera, view);
        return ItemNames(view);
    }

    // Declared first, so it is built before the mesh and before the constructor body creates
    // nodes, and is destroyed last.
    testing_support::TestWorld world;
    std::shared_ptr<Mesh> box = Mesh::Box();
    Camera* camera = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(DrawListTest, OpaqueByQueueThenOrderThenNearFirstTransparentFarFirst) {
    // Parts are added in a jumbled order so that creation order cannot produce the expected list.
    // Among opaque parts the queue decides, then the sorting order, then distance: the wall with
    // order 5 comes after both others although it is nearest. Among transparent ones the sorting
    // order outranks the queue: order -1 in queue 4000 precedes the ghosts at order 0 in queue
    // 3000, and order 90 puts the flying copy last.
    Add("Ghost far", 8, 3000);
    Add("Wall far", 5, 2000);
    Add("Tray copy", 1, 3002);
    Add("Wall near", 1, 2000);
    Add("Flying copy", 0, 99999, 90);
    Add("Ghost near", 2, 3000);
    Add("Sky", 50, 1000);
    Add("Cut-out", 3, 2450);
    Add("Wall near, high order", 0, 2000, 5);
    Add("Overlay under order 1", 4, 4000, -1);
    EXPECT_EQ(DrawOrder(), (Names{"Sky", "Wall near", "Wall far", "Wall near, high order", "Cut-out",
                                  "Overlay under order 1", "Ghost far", "Ghost near", "Tray copy", "Flying copy"}));
}

TEST_F(DrawListTest, EqualItemsKeepCreationOrder) {
    Add("First", 1, 3000);
    Add("Second", 1, 3000);
    Add("Third", 1, 3000);
    EXPECT_EQ(DrawOrder(), (Names{"First", "Second", "Third"}));
}

TEST_F(DrawListTest, OnlyVisibleLayersAndSwitchedOnRenderers) {
    ASSERT_TRUE(engine::Layers::SetLayerName(8, "UI Object"));
    const int trayLayer = engine::Layers::NameToLayer("UI Object");
    Add("Wall", 1, 2000);
    Add("Tray copy", 1, 3002, 0, trayLayer);
    // From here each part lacks one condition for being drawn: an enabled renderer, an active
    // node, a mesh, a material, or a layer the mask can hold.
    Add("Switched off", 1, 2000).SetEnabled(false);
    Add("Hidden", 1, 2000).node().SetActive(false);
    MeshRenderer& noMesh = Add("No mesh", 1, 2000);
    noMesh.mesh = nullptr;
    Add("No material", 1, 2000).SetSharedMaterials({});
    // Layers run from 0 to 31. A shift that wrapped at 32 would turn 40 into 8, the tray layer,
    // and this part would show up under the second mask.
    Add("Odd layer", 1, 2000, 0, 40);

    camera->cullingMask = engine::AllLayers & ~engine::LayerBit(trayLayer);
    EXPECT_EQ(DrawOrder(), (Names{"Wall"}));
    camera->cullingMask = engine::Layers::GetMask({"UI Object"});
    EXPECT_EQ(DrawOrder(), (Names{"Tray copy"}));
}

TEST_F(DrawListTest, OneItemPerSubMeshWithAMaterial) {
    engine::MeshData data;
    data.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    data.indices = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    // Each pair is a first index and a count, so the nine indices split into three triangles over
    // the same vertices.
    data.subMeshes = {{0, 3}, {3, 3}, {6, 3}};
    MeshRenderer& house = Add("House", 1, 2000);
    house.mesh = std::make_shared<Mesh>(data, "Three parts");
    auto glass = Material::Create(engine::Shader::LitTransparent, "Glass");
    house.SetSharedMaterials({house.sharedMaterials()[0], glass});  // the third sub-mesh has no slot

    CameraView view;
    world.engine().render().BuildView(*camera, view);
    // Three sub-meshes but two material slots give two items. The assertion stops the test before
    // items that do not exist are indexed.
    ASSERT_EQ(view.items.size(), 2u);
    EXPECT_EQ(view.items[0].subMesh, 0u);
    EXPECT_EQ(view.items[1].subMesh, 1u);
    EXPECT_EQ(view.items[1].material, glass.get());
    // No queue was set on the glass, so this one comes from its shader.
    EXPECT_EQ(view.items[1].queue, engine::RenderQueue::Transparent);
}

TEST_F(DrawListTest, FramesGoToTheBackEndInCameraDepthOrder) {
    Add("Wall", 1, 2000);
    Node& overlayNode = Node::Create("Interface Camera");
    Camera& overlay = overlayNode.AddComponent<Camera>();
    overlay.depth = 1;
    overlay.clearFlags = engine::CameraClear::DepthOnly;
    overlay.cullingMask = engine::LayerBit(engine::LayerTable::UI);
    Camera& background = Node::Create("Background Camera").AddComponent<Camera>();
    // Created last but drawn first: depth decides, not creation order. The level camera keeps its
    // default depth, which has to lie between -1 and 1.
    background.depth = -1;
    background.clearFlags = engine::CameraClear::SolidColor;
    background.backgroundColor = {0, 0, 1, 1};
    Node::Create("Sun").AddComponent<engine::Light>().cullingMask = engine::LayerBit(0);
    Node::Create("Lamp").AddComponent<engine::Light>().SetEnabled(false);

    world.Step();
    // The cast is to a reference, so a different back-end throws std::bad_cast here instead of
    // yielding null.
    const auto& backend = dynamic_cast<const engine::NullRenderBackend&>(world.engine().renderBackend());
    ASSERT_EQ(backend.frameCount(), 1u);
    const auto& frame = backend.lastFrame();
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].camera, &background);
    EXPECT_EQ(frame[1].camera, camera);
    EXPECT_EQ(frame[2].camera, &overlay);
    EXPECT_EQ(ItemNames(frame[1]), (Names{"Wall"}));
    // The wall is on layer 0, outside the overlay's mask. A camera with nothing to draw still gets
    // its view in the frame.
    EXPECT_TRUE(frame[2].items.empty());
    ASSERT_EQ(frame[1].lights.size(), 1u);
    EXPECT_EQ(frame[1].lights[0].light->node().name, "Sun");

    // A camera switched off drops out of the next frame.
    background.SetEnabled(false);
    world.Step();
    EXPECT_EQ(backend.lastFrame().size(), 2u);

    // Reading the screen back headless gives the clear colour, at the screen's size.
    const auto pixels = world.engine().renderBackend().ReadPixels(nullptr);
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->width, world.engine().screen().width);
    // Four bytes a pixel. The factors are widened before they are multiplied.
    EXPECT_EQ(pixels->rgba.size(), std::size_t(pixels->width) * std::size_t(pixels->height) * 4);
    EXPECT_EQ(pixels->rgba[2], 255);
}

TEST(LayerTest, BuiltInAndProjectNames) {
    testing_support::TestWorld world;
    using engine::Layers;
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::LayerToName(5), "UI");
    EXPECT_EQ(Layers::NameToLayer("SnapShotCamera"), -1);
    // Unnamed layers read back as an empty name, yet looking up an empty name must not find one of
    // them.
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");

    EXPECT_TRUE(Layers::SetLayerName(9, "SnapShotCamera"));
    EXPECT_EQ(Layers::NameToLayer("SnapShotCamera"), 9);
    // An unknown name adds no bit, so the mask is 1 + 512 = 513.
    EXPECT_EQ(Layers::GetMask({"Default", "SnapShotCamera", "Unknown"}), (1u << 0) | (1u << 9));

    // In order: a built-in layer, one past the last layer, a negative one, an empty name, and a
    // name that layer 9 already holds.
    const struct {
        int layer;
        const char* name;
    } refused[] = {{2, "Parts"}, {32, "Parts"}, {-1, "Parts"}, {10, ""}, {10, "SnapShotCamera"}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.layer);
        // Without this the error logged for the previous row would satisfy the check below.
        world.log().Clear();
        EXPECT_FALSE(Layers::SetLayerName(row.layer, row.name));
        EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "SetLayerName"));
    }
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(Layers::LayerToName(10), "");
}

class ParticleProbe : public engine::Component {
public:
    void OnCreate() override {
        // The effect is looked up on the probe's own node and used without a null check, so it has
        // to be added before the probe.
        node().GetComponent<engine::ParticleEffect>()->stopped.Add(this, &ParticleProbe::Count);
    }
    void Count() { ++stops; }
    int stops = 0;
};

TEST(ParticleEffectTest, PlaysOnAwakeAndTellsWhenItStops) {
    testing_support::TestWorld world;  // 60 frames a second
    Node& puff = Node::Create("Build Puff");
    auto& effect = puff.AddComponent<engine::ParticleEffect>();
    effect.duration = 0.5f;
    auto& probe = puff.AddComponent<ParticleProbe>();
    EXPECT_TRUE(effect.isPlaying());

    world.StepSeconds(0.4);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(probe.stops, 0);
    // Now 0.6 seconds in, past the duration of 0.5; the check before this came at 0.4.
    world.StepSeconds(0.2);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(probe.stops, 1);
    world.StepSeconds(1);
    EXPECT_EQ(probe.stops, 1);

    // Back from the pool: plays again. Hiding it is not a stop; Stop() is.
    puff.SetActive(false);
    puff.SetActive(true);
    EXPECT_TRUE(effect.isPlaying());
    puff.SetActive(false);
    EXPECT_EQ(probe.stops, 1);
    puff.SetActive(true);
    effect.Stop();
    // The second call finds the effect already stopped and must not notify again: one natural end
    // plus one Stop() makes two.
    effect.Stop();
    EXPECT_EQ(probe.stops, 2);

    effect.loop = true;
    effect.Play();
    // Four times the duration, so a looping effect has to restart without reporting a stop.
    world.StepSeconds(2);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(probe.stops, 2);
}

}  // namespace
