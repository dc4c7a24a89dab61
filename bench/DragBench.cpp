// One frame while a part is dragged over a building of 100, 1,000 and 10,000 parts: the
// thumbnail follows the finger, its hover ray is cast against every spot, and the tray, tabs and
// turning controls run their frame as in play. Beside it, the plain all-hits ray of the same
// building (bench/Floor.h), the frame's one piece of work that must look at every box.

#include "bench/Floor.h"
#include "bench/SyntheticBuilding.h"
#include "game/building/MoveObject.h"
#include "game/scenes/HeadlessPlay.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Sections = 4;

game::BuildingModel GeneratedBuilding(int parts) {
    const int partsPerSection = parts / Sections;
    game::BuildingModel model;
    model.name = "generated";
    model.seed = "generated";
    int id = 1;
    for (int s = 0; s < Sections; ++s) {
        game::SectionRecord section;
        section.name = "Section" + std::to_string(s + 1);
        for (int i = 0; i < partsPerSection; ++i, ++id) {
            game::PartRecord part;
            part.node.name = "Part" + std::to_string(id);
            part.node.position = {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 0.4f,
                                  static_cast<float>(s) * 0.5f};
            game::MeshRecord mesh;
            mesh.scale = {0.9f, 0.35f, 0.4f};
            part.node.meshes.push_back(mesh);
            game::PartIdRecord identity;
            identity.iD = id;
            identity.direction = game::Direction::N;
            part.id = identity;
            section.parts.push_back(std::move(part));
        }
        model.sections.push_back(std::move(section));
    }
    return model;
}

void DragFrame(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const bench_floor::Building plain = bench_floor::Build(parts);
    const std::vector<bench_floor::Ray> rays = bench_floor::Rays(parts);
    std::vector<bench_floor::Hit> plainHits;
    const double floorRaySeconds = bench_floor::BestSeconds([&] {
                                       for (const bench_floor::Ray& ray : rays)
                                           bench_floor::RaycastAll(plain, ray, plainHits);
                                   }) /
                                   bench_floor::RayCount;

    bench_support::PlayedLevel level(GeneratedBuilding(parts), "velmora-drag-bench");
    engine::Engine& engine = level.engine();
    // Lift part 1 out of the tray and keep it over the building.
    const engine::Vec2 from = game::ThumbnailPoint(1).value_or(engine::Vec2(120, 160));
    engine.input().PressTouch(0, from);
    level.Frame();
    engine::Vec2 finger = from + engine::Vec2(0, 300);
    engine.input().MoveTouch(0, finger);
    level.Frame();
    float step = 2.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        finger.x += step;
        if (finger.x > 900 || finger.x < 180) step = -step;
        finger.y = 1000;
        engine.input().MoveTouch(0, finger);
        level.Frame();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double seconds =
        took.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["dragging"] = game::MoveObject::alreadyItem ? 1 : 0;
    state.counters["floor_ray_us"] = floorRaySeconds * 1e6;
    state.counters["ratio_to_floor_ray"] = seconds / floorRaySeconds;
    engine.input().ReleaseTouch(0, finger);
    level.Frame();
}
BENCHMARK(DragFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
