/*
 * Runs a one-node scene for options.frames frames without a window and prints how far the node
 * turned. The scene is registered under a name, loaded by that name, then driven by RunFrame with
 * a fixed frame time; Turntable does the turning and counts its updates for the closing report.
 */
#include "app/HeadlessDemo.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "game/core/GameInfo.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdio>

namespace app {
namespace {

/// Turns its node about the vertical axis, a quarter turn a second.
class Turntable : public engine::Component {
public:
    void OnUpdate() override {
        constexpr float QuarterTurnsPerSecond = 1.0f;
        const float radians = glm::radians(90.0f * QuarterTurnsPerSecond) * engine::Time::deltaTime();
        // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 1/60
        // s adds 1.5 degrees. The new turn is multiplied on the left, so it is about the parent's
        // vertical axis.
        node().localRotation = glm::angleAxis(radians, engine::Vec3(0, 1, 0)) * node().localRotation;
        ++updates;
    }
    int updates = 0;
};

}  // namespace

int RunHeadlessDemo(const CommandLine& options) {
    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    if (auto error = engine::EnsureDataFolder(dataDir)) {
        engine::Log::Error(*error);
        return 1;
    }
    engine::Engine engine({.dataDir = dataDir, .clock = nullptr});
    engine::SceneManager::Register("Demo", [](engine::Scene& scene) {
        engine::Node& block = scene.CreateNode("Block");
        block.AddComponent<Turntable>();
    });
    engine::SceneManager::LoadScene("Demo");
    for (int frame = 0; frame < options.frames; ++frame) engine.RunFrame(options.fixedDt);

    const auto* turntable = engine::SceneManager::FindAny<Turntable>();
    // Without a Turntable in the scene the report falls back to 0 degrees and 0 updates.
    const float yaw = turntable ? glm::degrees(glm::angle(turntable->node().localRotation)) : 0.0f;
    std::printf("%s %s (headless): ran %d frames of %.4f s in scene '%s'; data folder %s\n",
                std::string(game::GameInfo::Name).c_str(), std::string(game::GameInfo::Version()).c_str(),
                options.frames, options.fixedDt, engine::SceneManager::GetActiveScene().name.c_str(),
                dataDir.string().c_str());
    std::printf("block turned %.1f degrees in %d updates\n", yaw, turntable ? turntable->updates : 0);
    return 0;
}

}  // namespace app
