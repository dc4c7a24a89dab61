#pragma once
// The reference building as a level file: N parts in 10 sections, part i at
// (i mod side - c, (i div side) mod side - c, i div side^2 - c), turned (i mod 4) quarter turns
// about the vertical axis, with a box of half-sizes chosen by i mod 3; side is the smallest
// integer whose cube holds N and c = (side - 1) / 2. The file follows docs/building-format.md.

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench_support {

constexpr int LevelFileSections = 10;
constexpr std::array<std::array<float, 3>, 3> LevelFileHalfSizes{
    {{0.45f, 0.30f, 0.40f}, {0.30f, 0.45f, 0.25f}, {0.40f, 0.40f, 0.40f}}};

inline int LevelFileSide(int parts) {
    int side = 1;
    while (side * side * side < parts) ++side;
    return side;
}

inline nlohmann::json LevelFile(int parts) {
    const int side = LevelFileSide(parts);
    const float c = static_cast<float>(side - 1) / 2.0f;
    nlohmann::json sections = nlohmann::json::array();
    for (int s = 0; s < LevelFileSections; ++s)
        sections.push_back(
            {{"name", "Section" + std::to_string(s + 1)}, {"size", 1.0}, {"parts", nlohmann::json::array()}});
    for (int i = 0; i < parts; ++i) {
        const auto& half = LevelFileHalfSizes[static_cast<std::size_t>(i % 3)];
        const nlohmann::json part = {
            {"name", "Part" + std::to_string(i + 1)},
            {"position",
             {static_cast<float>(i % side) - c, static_cast<float>((i / side) % side) - c,
              static_cast<float>(i / (side * side)) - c}},
            {"rotation", {0, (i % 4) * 90, 0}},
            {"meshes", {{{"shape", "box"}, {"scale", {2 * half[0], 2 * half[1], 2 * half[2]}}, {"color", "#C8794C"}}}},
            {"id", {{"iD", i + 1}, {"direction", "N"}}}};
        sections[static_cast<std::size_t>(i * LevelFileSections / parts)]["parts"].push_back(part);
    }
    return {{"name", "reference"}, {"seed", "reference-" + std::to_string(parts)}, {"sections", sections}};
}

inline void WriteLevelFile(const std::filesystem::path& file, int parts) {
    std::ofstream(file) << LevelFile(parts).dump();
}

}  // namespace bench_support
