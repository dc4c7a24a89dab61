#pragma once
// The start-up scene: the game's title over the sky, the consent window a first-time player
// accepts before anything else, the start-up behaviour that opens the tutorial level or "Menu",
// and the app-open advertisement's few seconds.

#include "game/levels/World.h"

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

struct StartupScene {
    static constexpr std::string_view Name = "Loading";
    static constexpr std::string_view AcceptButton = "Accept";
    static constexpr std::string_view ConsentWindow = "GDPRwindow";

    /// Registers the scene; the first launch plays `tutorial`.
    static void Register(const Level& tutorial);
    static void Build(engine::Scene& scene, const Level& tutorial);
};

}  // namespace game
