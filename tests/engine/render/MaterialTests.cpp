// Materials and the renderer's own copies: a glow or fade on one part must never reach the
// shared asset (every other part using it) or another renderer.

#include "engine/core/Exceptions.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Node;

// The framework builds a new fixture for each test, so a colour or queue written to wall in one
// test cannot show up in the next. Members are built in declaration order and destroyed in
// reverse, so the world is there before wall and is still there when wall's reference is dropped.
class MaterialTest : public testing::Test {
protected:
    // Renderers given the same pointer share that one asset object, which is what the isolation
    // checks rely on. The list may be empty or hold null slots.
    MeshRenderer& MakeRenderer(const char* name, std::vector<std::shared_ptr<Material>> assets) {
        MeshRenderer& renderer = Node::Create(name).AddComponent<MeshRenderer>();
        renderer.SetSharedMaterials(std::move(assets));
        return renderer;
    }

    testing_support::TestWorld world;
    std::shared_ptr<Material> wall = Material::Create(engine::Shader::Lit, "Wall");
};

TEST_F(MaterialTest, OwnCopyChangesOnlyThatRenderer) {
    wall->SetColor({0.8f, 0.7f, 0.6f, 1});
    MeshRenderer& copy = MakeRenderer("Copy", {wall});
    MeshRenderer& part = MakeRenderer("Part", {wall});

    // This first call puts a private copy in the slot, so from here on the shared accessor of this
    // renderer returns the copy too.
    Material* own = copy.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, wall.get());
    EXPECT_EQ(own->color(), wall->color());  // the copy starts as the asset
    own->SetColor(Material::EmissionColorProperty, {0.67f, 0.67f, 0.67f, 1});
    own->SetRenderQueue(3002);

    EXPECT_EQ(copy.material(), own);  // made once, then reused
    EXPECT_EQ(copy.sharedMaterial(), own);
    EXPECT_EQ(wall->GetColor(Material::EmissionColorProperty), (Color{0, 0, 0, 1}));
    EXPECT_EQ(wall->renderQueue(), engine::RenderQueue::Geometry);
    // This has to come before part.material() below: that call would replace part's slot with a
    // copy of its own, and the slot would no longer hold wall.
    EXPECT_EQ(part.sharedMaterial(), wall.get());
    EXPECT_EQ(part.material()->GetColor(Material::EmissionColorProperty), (Color{0, 0, 0, 1}));
    EXPECT_NE(part.material(), own);

    // The shared accessor reaches the asset itself, and so every renderer still using it.
    MeshRenderer& other = MakeRenderer("Other", {wall});
    // The red is written after own was made. A copy takes the asset's values at that moment and
    // keeps no link, so own still reads 0.8, 0.7, 0.6.
    other.sharedMaterial()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(wall->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(own->color(), (Color{0.8f, 0.7f, 0.6f, 1}));
}

TEST_F(MaterialTest, ReplacingSlotsKeepsTheCountAndCopiesOnNextAccess) {
    auto fade = Material::Create(engine::Shader::LitTransparent, "Fade");
    // A repeated asset and a null slot both count as slots, so the size to keep is 3.
    MeshRenderer& ghost = MakeRenderer("Ghost", {wall, wall, nullptr});
    ghost.SetMaterials({fade, fade, fade});
    ASSERT_EQ(ghost.sharedMaterials().size(), 3u);

    const auto& own = ghost.materials();
    ASSERT_EQ(own.size(), 3u);
    for (const auto& material : own) {
        EXPECT_NE(material, fade);
        material->SetColor({1, 1, 1, 0.5f});
    }
    EXPECT_EQ(fade->color().a, 1.0f);

    // Handing the renderer its own copies back does not copy them again.
    const std::vector<std::shared_ptr<Material>> kept = own;
    // Comparing shared pointers compares addresses, so the next check fails if even one slot was
    // given a new copy, however equal its values.
    ghost.SetMaterials(kept);
    EXPECT_EQ(ghost.materials(), kept);

    MeshRenderer& empty = MakeRenderer("Empty", {});
    // With no slots there is nothing to copy and the result is null, so callers must test it
    // before use.
    EXPECT_EQ(empty.material(), nullptr);
    EXPECT_TRUE(empty.materials().empty());
}

TEST_F(MaterialTest, RenderQueueFallsBackToTheShaderAndIsClamped) {
    struct Row {
        int set;
        int read;
    };
    // Setting -1 clears the override, and the lit shader's own 2000 shows again even though the
    // row before set 3002. Other values are clamped to 0..5000, so 99999 reads 5000 and -7 reads
    // 0.
    const Row rows[] = {{3002, 3002}, {-1, 2000}, {99999, 5000}, {5000, 5000}, {0, 0}, {-7, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        wall->SetRenderQueue(row.set);
        EXPECT_EQ(wall->renderQueue(), row.read);
    }
    auto fade = Material::Create(engine::Shader::LitTransparent, "Fade");
    EXPECT_EQ(fade->renderQueue(), engine::RenderQueue::Transparent);
    EXPECT_EQ(fade->Instantiate()->renderQueue(), engine::RenderQueue::Transparent);
}

TEST_F(MaterialTest, PropertiesComeFromTheShader) {
    auto unlit = Material::Create(engine::Shader::Unlit, "Sky");
    // Declared by the lit shader, never set: present with its default.
    EXPECT_TRUE(wall->HasProperty(Material::EmissionColorProperty));
    EXPECT_EQ(wall->GetColor(Material::EmissionColorProperty), (Color{0, 0, 0, 1}));
    EXPECT_EQ(wall->color(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(unlit->HasProperty(Material::EmissionColorProperty));
    EXPECT_TRUE(unlit->HasProperty(Material::ColorProperty));

    // Setting an undeclared value stores it but does not declare it.
    unlit->SetColor(Material::EmissionColorProperty, {1, 1, 0, 1});
    EXPECT_FALSE(unlit->HasProperty(Material::EmissionColorProperty));
    EXPECT_EQ(unlit->GetColor(Material::EmissionColorProperty), (Color{1, 1, 0, 1}));
    // A name neither declared nor set reads as zero in all four channels, unlike the declared
    // emission default, whose alpha is 1.
    EXPECT_EQ(unlit->GetColor("_Nothing"), (Color{0, 0, 0, 0}));
    unlit->SetFloat("_Glow", 2.5f);
    EXPECT_EQ(unlit->GetFloat("_Glow"), 2.5f);
    // Instances also carry values the shader does not declare.
    EXPECT_EQ(unlit->Instantiate()->GetFloat("_Glow"), 2.5f);
    EXPECT_EQ(unlit->Instantiate()->name, "Sky (Instance)");

    EXPECT_THROW(Material::Create("No Such Shader", "Broken"), engine::ArgumentError);
}

TEST_F(MaterialTest, SortingOrderIsSixteenBit) {
    MeshRenderer& renderer = MakeRenderer("Flying", {wall});
    // Values out of range stop at the nearest limit. Plain truncation to 16 bits would turn 40000
    // into -25536 and send the renderer to the far side of the order.
    const std::pair<int, int> rows[] = {{90, 90}, {-5, -5}, {40000, 32767}, {-40000, -32768}};
    for (const auto& [set, read] : rows) {
        SCOPED_TRACE(set);
        renderer.SetSortingOrder(set);
        EXPECT_EQ(renderer.sortingOrder(), read);
    }
}

}  // namespace
