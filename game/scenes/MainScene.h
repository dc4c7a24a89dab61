#pragma once
// "Main Scene": the level interface loaded on top of a building scene: the parts tray with its tab
// bar, counter and templates, the top bar (back, zoom, restart), the choice of the finished
// building as the menu's background, the level session, the screen
// cover, the wallet's coin and diamond counters with their flying icons, the toast and loading
// overlay, and the camera that draws the tray's 3D copies over the building.

#include "game/levels/World.h"

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

struct MainScene {
    static constexpr std::string_view Name = "Main Scene";
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    static constexpr float TrayHeight = 430.0f;
    static constexpr float TabBarHeight = 110.0f;
    static constexpr float TopBarHeight = 160.0f;
    static constexpr float ThumbnailHeight = 300.0f;
    static constexpr std::string_view CoinCounterName = "CoinCounter";
    static constexpr std::string_view DiamondCounterName = "DiamondCounter";
    /// Draws the tray copies; above the level camera.
    static constexpr float TrayCameraDepth = 10.0f;

    static constexpr std::string_view MenuBackgroundButton = "MenuBackground";

    /// Registers the scene under its name with the current engine's scene manager; the building
    /// behind the menu while the player has chosen none is `menuBackground`.
    static void Register(const Level& menuBackground = {});
    /// Builds the scene's nodes into `scene`.
    static void Build(engine::Scene& scene, const Level& menuBackground = {});
};

}  // namespace game
