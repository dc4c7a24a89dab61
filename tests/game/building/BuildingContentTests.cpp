// The authored buildings as the renderer will see them: no two boxes of a building share a face
// plane over an area, facing the same way. Such faces fight over the same depth and flicker
// (floors flush with the walls standing on them, for instance). Only axis-aligned boxes are
// checked, and faces looking down are left out: the level camera always looks down. The
// downloadable buildings the local services hold are checked with the shipped ones.

#include "engine/core/Rotation.h"
#include "game/building/BuildingModel.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path Content = VELMORA_TEST_CONTENT_DIR;

struct Box {
    std::string name;
    std::string owner;  // the part a placeholder marks; empty for everything else
    engine::Vec3 low, high;
};

engine::Mat4 Placement(engine::Vec3 position, engine::Vec3 rotation, engine::Vec3 scale) {
    return glm::translate(engine::Mat4(1.0f), position) * glm::mat4_cast(engine::EulerRotation(rotation)) *
           glm::scale(engine::Mat4(1.0f), scale);
}

/// Whether the matrix only moves, scales and turns by quarter turns, so boxes stay boxes.
bool AxisAligned(const engine::Mat4& m) {
    for (int c = 0; c < 3; ++c) {
        int off = 0;
        for (int r = 0; r < 3; ++r) off += std::abs(m[c][r]) > 1e-5f ? 1 : 0;
        if (off != 1) return false;
    }
    return true;
}

void Collect(const game::NodeRecord& node, const engine::Mat4& parent, const std::string& owner,
             std::vector<Box>& boxes) {
    const engine::Mat4 here = parent * Placement(node.position, node.rotation, node.scale);
    for (std::size_t i = 0; i < node.meshes.size(); ++i) {
        const game::MeshRecord& mesh = node.meshes[i];
        if (mesh.shape != "box") continue;
        const engine::Mat4 m = here * Placement(mesh.position, mesh.rotation, mesh.scale);
        if (!AxisAligned(m)) continue;
        const engine::Vec3 a(m * engine::Vec4(-0.5f, -0.5f, -0.5f, 1)), b(m * engine::Vec4(0.5f, 0.5f, 0.5f, 1));
        boxes.push_back({node.name + "." + std::to_string(i), owner, glm::min(a, b), glm::max(a, b)});
    }
    for (const game::NodeRecord& child : node.children) Collect(child, here, owner, boxes);
}

std::vector<Box> Boxes(const game::BuildingModel& model) {
    std::vector<Box> boxes;
    for (const game::NodeRecord& piece : model.ground) Collect(piece, engine::Mat4(1.0f), "", boxes);
    for (const game::SectionRecord& section : model.sections) {
        const engine::Mat4 root = glm::translate(engine::Mat4(1.0f), section.position);
        for (const game::NodeRecord& piece : section.scenery) Collect(piece, root, "", boxes);
        for (const game::PartRecord& part : section.parts) {
            Collect(part.node, root, "", boxes);
            for (const game::NodeRecord& mask : part.masks) Collect(mask, root, part.node.name, boxes);
        }
    }
    return boxes;
}

bool SameFacePlaneOverAnArea(const Box& a, const Box& b, std::string& where) {
    constexpr float Tolerance = 1e-4f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float across = std::min(a.high[u], b.high[u]) - std::max(a.low[u], b.low[u]);
        const float up = std::min(a.high[v], b.high[v]) - std::max(a.low[v], b.low[v]);
        if (across <= Tolerance || up <= Tolerance) continue;
        const char* names[] = {"x", "y", "z"};
        // Faces looking down are never seen: the camera always looks down on the building.
        if (axis != 1 && std::abs(a.low[axis] - b.low[axis]) < Tolerance) {
            where = std::string(names[axis]) + " = " + std::to_string(a.low[axis]);
            return true;
        }
        if (std::abs(a.high[axis] - b.high[axis]) < Tolerance) {
            where = std::string(names[axis]) + " = " + std::to_string(a.high[axis]);
            return true;
        }
    }
    return false;
}

TEST(BuildingContentTest, NoTwoBoxesOfABuildingShareAFaceOverAnArea) {
    int buildings = 0;
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& folder : {Content / "buildings", std::filesystem::path(VELMORA_TEST_WORLDS_DIR)})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    for (const std::filesystem::path& path : files) {
        const std::filesystem::directory_entry entry(path);
        SCOPED_TRACE(entry.path().filename().string());
        const game::BuildingLoadResult loaded = game::LoadBuildingModel(entry.path());
        ASSERT_TRUE(loaded.model.has_value()) << game::FormatProblems(entry.path(), loaded.problems);
        ++buildings;
        const std::vector<Box> boxes = Boxes(*loaded.model);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                // A placeholder and its own part are never shown together.
                if ((!a.owner.empty() && b.name.rfind(a.owner + ".", 0) == 0) ||
                    (!b.owner.empty() && a.name.rfind(b.owner + ".", 0) == 0))
                    continue;
                std::string where;
                EXPECT_FALSE(SameFacePlaneOverAnArea(a, b, where)) << a.name << " and " << b.name << " at " << where;
            }
    }
    EXPECT_GE(buildings, 3);
}

}  // namespace
