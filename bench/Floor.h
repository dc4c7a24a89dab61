#pragma once
// The benchmark workloads, built twice: plainly (the floor: the straightforward code anyone would
// write for the same work, no spatial index, no caching across frames, no SIMD, no threads) and in
// the engine. The engine's benchmarks print their time beside the floor's, so a ratio holds on
// any machine.
//
// The building: N parts in 10 sections under one root turned 0.5 rad about the vertical axis;
// part i sits on a side x side x side grid, turned (i mod 4) quarter turns, with one of three box
// shapes. The rays: 1,000 from a 31-bit LCG, every hit of every box, nearest first.

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace bench_floor {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

constexpr int Sections = 10;
constexpr float RootTurn = 0.5f;  // radians about the vertical axis: boxes truly oriented
constexpr int RayCount = 1000;
constexpr float RayLength = 100.0f;

/// The hit totals over the 1,000 rays; a benchmark that finds others measures the wrong work.
constexpr long ExpectedHits(int parts) {
    return parts == 100 ? 767 : parts == 1000 ? 3855 : parts == 10000 ? 10352 : -1;
}

/// The smallest integer side with side^3 >= parts.
inline int Side(int parts) {
    int side = 1;
    while (side * side * side < parts) ++side;
    return side;
}

struct PartPlacement {
    Vec3 position;
    Quat turn;
    int section;
    Vec3 half;  // box half-sizes
};

inline PartPlacement Placement(int i, int parts) {
    const int side = Side(parts);
    const float c = static_cast<float>(side - 1) / 2.0f;
    static constexpr std::array<Vec3, 3> Halves = {Vec3(0.45f, 0.30f, 0.40f), Vec3(0.30f, 0.45f, 0.25f),
                                                   Vec3(0.40f, 0.40f, 0.40f)};
    PartPlacement p;
    p.position = Vec3(static_cast<float>(i % side) - c, static_cast<float>((i / side) % side) - c,
                      static_cast<float>(i / (side * side)) - c);
    p.turn = glm::angleAxis(glm::radians(90.0f * static_cast<float>(i % 4)), Vec3(0, 1, 0));
    p.section = static_cast<int>(static_cast<long>(i) * Sections / parts);
    p.half = Halves[static_cast<std::size_t>(i % 3)];
    return p;
}

inline Quat RootRotation(float radians = RootTurn) { return glm::angleAxis(radians, Vec3(0, 1, 0)); }

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit
};

/// The 1,000 rays of the drag's hit test for a building of `parts` parts.
inline std::vector<Ray> Rays(int parts) {
    uint64_t state = 12345;
    const auto next = [&state] {
        state = (state * 1103515245u + 12345u) % (uint64_t{1} << 31);
        return static_cast<float>(static_cast<double>(state) / static_cast<double>(uint64_t{1} << 31));
    };
    const float spread = static_cast<float>(Side(parts)) * 1.2f;
    std::vector<Ray> rays;
    rays.reserve(RayCount);
    for (int k = 0; k < RayCount; ++k) {
        Ray ray;
        ray.origin.x = (next() - 0.5f) * spread;
        ray.origin.y = (next() - 0.5f) * spread;
        ray.origin.z = -50.0f;
        ray.direction.x = (next() - 0.5f) * 0.2f;
        ray.direction.y = (next() - 0.5f) * 0.2f;
        ray.direction.z = 1.0f;
        ray.direction = glm::normalize(ray.direction);
        rays.push_back(ray);
    }
    return rays;
}

// --- The plain scene ---

struct Node {
    std::string name;
    std::vector<std::unique_ptr<Node>> children;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    Mat4 world{1.0f};
    Mat4 inverse{1.0f};  // kept by the ray casts' preparation, not by UpdateWorld
};

struct Box {
    Node* node;
    Vec3 half;
};

struct Building {
    std::unique_ptr<Node> root;
    std::vector<Box> boxes;
};

inline Mat4 Local(const Node& node) {
    return glm::translate(Mat4(1.0f), node.position) * glm::mat4_cast(node.rotation) *
           glm::scale(Mat4(1.0f), node.scale);
}

/// World transforms recomputed recursively from the node down.
inline void UpdateWorld(Node& node, const Mat4& parent) {
    node.world = parent * Local(node);
    for (auto& child : node.children) UpdateWorld(*child, node.world);
}

/// Each box's world inverse, worked out once for all the rays that follow.
inline void PrepareRays(Building& building) {
    for (Box& box : building.boxes) box.node->inverse = glm::inverse(box.node->world);
}

inline Building Build(int parts) {
    Building building;
    building.root = std::make_unique<Node>();
    building.root->name = "Building";
    building.root->rotation = RootRotation();
    for (int s = 0; s < Sections; ++s) {
        auto section = std::make_unique<Node>();
        section->name = "Section" + std::to_string(s + 1);
        building.root->children.push_back(std::move(section));
    }
    building.boxes.reserve(static_cast<std::size_t>(parts));
    for (int i = 0; i < parts; ++i) {
        const PartPlacement p = Placement(i, parts);
        auto part = std::make_unique<Node>();
        part->name = "Part" + std::to_string(i + 1);
        part->position = p.position;
        part->rotation = p.turn;
        building.boxes.push_back({part.get(), p.half});
        building.root->children[static_cast<std::size_t>(p.section)]->children.push_back(std::move(part));
    }
    UpdateWorld(*building.root, Mat4(1.0f));
    PrepareRays(building);
    return building;
}

struct Hit {
    const Box* box;
    float distance;
};

/// Every box the ray enters within RayLength, nearest first: the ray carried into each box's
/// local space by the box's world inverse, a slab test there.
inline void RaycastAll(const Building& building, const Ray& ray, std::vector<Hit>& hits) {
    hits.clear();
    for (const Box& box : building.boxes) {
        const Mat4& toLocal = box.node->inverse;
        const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f));
        const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
        float enter = -std::numeric_limits<float>::infinity();
        float leave = std::numeric_limits<float>::infinity();
        bool missed = false;
        for (int a = 0; a < 3 && !missed; ++a) {
            if (d[a] == 0.0f) {
                missed = o[a] < -box.half[a] || o[a] > box.half[a];
                continue;
            }
            float t0 = (-box.half[a] - o[a]) / d[a];
            float t1 = (box.half[a] - o[a]) / d[a];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            missed = enter > leave;
        }
        if (missed || enter < 0.0f || enter > RayLength) continue;
        hits.push_back({&box, enter});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
}

// --- The same building in the engine ---

struct EngineBuilding {
    engine::Node* root;
    std::vector<engine::Node*> parts;
};

/// Builds the building in the current engine's active scene: nodes, names and box colliders.
inline EngineBuilding BuildInEngine(int parts) {
    EngineBuilding building;
    building.root = &engine::Node::Create("Building");
    building.root->localRotation = RootRotation();
    std::vector<engine::Node*> sections;
    for (int s = 0; s < Sections; ++s)
        sections.push_back(&building.root->CreateChild("Section" + std::to_string(s + 1)));
    building.parts.reserve(static_cast<std::size_t>(parts));
    for (int i = 0; i < parts; ++i) {
        const PartPlacement p = Placement(i, parts);
        engine::Node& part = sections[static_cast<std::size_t>(p.section)]->CreateChild("Part" + std::to_string(i + 1));
        part.localPosition = p.position;
        part.localRotation = p.turn;
        part.AddComponent<engine::BoxCollider>().SetSize(p.half * 2.0f);
        building.parts.push_back(&part);
    }
    return building;
}

/// Best of `runs` timings of `work`, in seconds per call.
template <class F>
double BestSeconds(F&& work, int runs = 5, int callsPerRun = 1) {
    double best = std::numeric_limits<double>::infinity();
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int c = 0; c < callsPerRun; ++c) work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / callsPerRun);
    }
    return best;
}

}  // namespace bench_floor
