/*
 * Does the work behind the off-screen fixture: holding SDL's video, reading the drawn frame back
 * as a picture, comparing its colours and bringing up a playable level. Picture rows count from
 * the top while points count from the bottom, and PixelAt is where one is turned into the other.
 */
#include "tests/app/window/GlTestWorld.h"

#include "app/window/Screenshots.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/BuildingModel.h"
#include "game/building/Inventory.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app_test {

void GlTest::KeepGlLoaded() {
    // A static local is initialised once per process, so later calls reuse the result. The hint
    // has to come first because SDL picks its video driver during initialisation.
    static const bool held = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)held;  // without it the windows open (or fail) as they would anyway
}

engine::Bitmap GlTest::Screen() const {
    const std::optional<engine::PixelBuffer> pixels = window->renderer().ReadPixels(nullptr);
    if (!pixels) return {};
    return app::ToImage(*pixels, false);
}

engine::Rgba8 PixelAt(const engine::Bitmap& screen, engine::Vec2 point) {
    const int x = std::clamp(static_cast<int>(point.x), 0, screen.width - 1);
    // At height 640, y 0 reads row 639 and y 639 reads row 0; a point off the picture takes the
    // nearest edge pixel.
    const int y = std::clamp(screen.height - 1 - static_cast<int>(point.y), 0, screen.height - 1);
    return screen.At(x, y);
}

int Distance(engine::Rgba8 a, engine::Rgba8 b) {
    // Alpha is left out. The channels widen to int before subtracting, so a negative difference
    // does not wrap.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

engine::Rgba8 ToRgba8(const engine::Color& colour) {
    // Out-of-range values are clamped before scaling; 0.5 gives 127.5, which rounds to 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a)};
}

void GlTest::OpenCottage() {
    const std::filesystem::path file = game::FindContentFolder() / "buildings" / "cottage.json";
    game::BuildingLoadResult loaded = game::LoadBuildingModel(file);
    // A failed ASSERT returns from this helper alone; the caller carries on unless it checks for
    // the failure.
    ASSERT_TRUE(loaded.model.has_value()) << game::FormatProblems(file, loaded.problems);
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    game::MainScene::Register();
    game::RegisterLevelScene("Cottage", *loaded.model);
    game::MyEvent::ClearAll();
    engine::SceneManager::LoadScene("Cottage");
    engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
    Draw(40);
    ASSERT_TRUE(game::Inventory::Instance() != nullptr && game::Inventory::Instance()->hasStarted());
}

}  // namespace app_test
