/*
 * Runs the share screen: OnStart fills in the finished picture, and CaptureScreen takes a capture,
 * reads the written file back through LoadPNG and hands the texture to the effect. Capture and
 * read-back meet only through the file, whose place both derive from Folder and Name.
 */
#include "game/capture/TakeScreenShot.h"

#include "engine/core/Log.h"
#include "engine/image/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Snapshot.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/RawImage.h"
#include "game/capture/PictureShelf.h"
#include "game/capture/ScreenShot.h"
#include "game/capture/ScreenShotEffect.h"
#include "game/levels/LevelManager.h"

#include <fmt/format.h>

#include <string>
#include <system_error>

namespace game {

void TakeScreenShot::OnStart() {
    const LevelManager* levels = LevelManager::Instance();
    engine::RawImage* shown = content.Get();
    if (levels == nullptr || !levels->hasWorld() || shown == nullptr) return;
    // The finished picture: the one a download brought, else the one that ships with the game.
    const World& world = levels->world;
    // When nothing loads, the picture already set on the image stays.
    if (auto picture = PictureShelf::Load(world.finish.empty() ? world.imageFinishPath : world.finish))
        shown->picture = std::move(picture);
}

void TakeScreenShot::CaptureScreen() {
    engine::Camera* eye = _camera.Get() != nullptr ? _camera.Get() : engine::Camera::main();
    // The mask must be set before the capture, which draws through this camera.
    if (eye != nullptr) eye->cullingMask = mask;
    ScreenShot::TakeScreenShot(std::string(Folder), std::string(Name), eye);
    // Whatever the capture did, the screen shows what the file holds (a failed capture leaves the
    // picture of the one before).
    std::shared_ptr<engine::Texture> picture = LoadPNG(SharePath());
    // A null picture still plays the effect, with the texture it showed before.
    if (ScreenShotEffect* presenting = effect.Get()) presenting->DoEffect(std::move(picture));
    // Puts back defaultMask, not the mask the camera had before, so that field must hold the
    // camera's normal layers.
    if (eye != nullptr) eye->cullingMask = defaultMask;
}

void TakeScreenShot::SetActives(bool active) {
    for (engine::Handle<engine::Node>& hidden : hiden)
        if (engine::Node* shown = hidden.Get()) shown->SetActive(active);
}

void TakeScreenShot::Close() { node().SetActive(false); }

std::shared_ptr<engine::Texture> TakeScreenShot::LoadPNG(const std::filesystem::path& filePath) {
    std::error_code failed;
    // The error_code overload reports a failed lookup as false instead of throwing, so it ends as
    // a missing file.
    if (filePath.empty() || !std::filesystem::exists(filePath, failed)) {
        engine::Log::Warning(NoFileLine);
        return nullptr;
    }
    engine::PngReadResult read = engine::LoadPng(filePath);
    if (!read.image) {
        engine::Log::Error(fmt::format(BadFileLine, read.error));
        return nullptr;
    }
    return engine::ToTexture(std::string(Name), *read.image);
}

std::filesystem::path TakeScreenShot::SharePath() {
    return ScreenShot::FileFor(std::string(Folder), std::string(Name));
}

}  // namespace game
