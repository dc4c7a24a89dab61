/*
 * Draws a camera into a PNG under the persistent data folder and remembers the last picture and
 * path. The short TakeScreenShot fills in the screen size and calls the full one, which checks the
 * names, folder, camera and size in turn before it draws and writes. The remembered path is set
 * before these checks and the picture only once pixels have been read, so after a failure the two
 * can belong to different calls.
 */
#include "game/capture/ScreenShot.h"

#include "engine/core/Log.h"
#include "engine/image/Png.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Snapshot.h"
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <memory>
#include <system_error>

namespace game {
namespace {

struct Last {
    std::optional<engine::Bitmap> picture;
    std::filesystem::path path;
};

Last& TheLast() {
    static Last last;
    return last;
}

/// One plain name: no folder parts, nothing that climbs out.
bool IsPlainPart(const std::string& text) {
    if (text.empty() || text == "." || text == "..") return false;
    // Both separators are refused on every platform, so a name is judged the same everywhere.
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos;
}

}  // namespace

std::filesystem::path ScreenShot::FileFor(const std::string& path, const std::string& name) {
    const std::filesystem::path& data = engine::Application::persistentDataPath();
    // An empty path is the one sign of failure, and TakeScreenShot tests for it.
    if (data.empty() || !IsPlainPart(path) || !IsPlainPart(name)) return {};
    return std::filesystem::path(fmt::format(PathPattern, data.string(), path, name));
}

bool ScreenShot::TakeScreenShot(const std::string& path, const std::string& name, engine::Camera* camera) {
    const engine::ScreenInfo& screen = engine::Engine::Current().screen();
    return TakeScreenShot(path, name, camera, screen.width, screen.height);
}

bool ScreenShot::TakeScreenShot(const std::string& path, const std::string& name, engine::Camera* camera, int width,
                                int height) {
    const std::filesystem::path file = FileFor(path, name);
    TheLast().path = file;
    if (file.empty()) {
        engine::Log::Error(InvalidLine);
        return false;
    }
    std::error_code failed;
    const std::filesystem::path folder = file.parent_path();
    // The overloads with an error code report failure without throwing. create_directories clears
    // the code when it succeeds, so a "not found" left by is_directory is not taken for a failure.
    if (!std::filesystem::is_directory(folder, failed)) {
        engine::Log::Info(CreatedLine);
        std::filesystem::create_directories(folder, failed);
        if (failed) {
            engine::Log::Error(fmt::format(FolderFailedLine, folder.string(), failed.message()));
            return false;
        }
    }
    if (camera == nullptr) camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Error(NoCameraLine);
        return false;
    }
    if (width <= 0 || height <= 0) {
        engine::Log::Error(NoPictureLine);
        return false;
    }
    // Drawn into a picture of its own, the camera's target and the screen are left as they were.
    std::shared_ptr<engine::RenderTexture> own = camera->targetTexture;
    auto picture = std::make_shared<engine::RenderTexture>(name, width, height);
    camera->targetTexture = picture;
    camera->Render();
    std::optional<engine::Bitmap> drawn = engine::ReadBack(picture.get());
    // The camera gets its own target back before the result is tested, so a failed read cannot
    // leave it drawing into the temporary picture.
    camera->targetTexture = std::move(own);
    if (!drawn) {
        engine::Log::Error(NoPictureLine);
        return false;
    }
    // Index 3 is the alpha byte of the first pixel, and each step moves one pixel on. The file is
    // written as RGB, so the full alpha is for readers of lastPicture.
    for (std::size_t i = 3; i < drawn->pixels.size(); i += engine::Bitmap::Channels) drawn->pixels[i] = 255;
    // This is a copy, because drawn is still needed for the file; the picture is therefore
    // remembered even when writing fails.
    TheLast().picture = drawn;

    std::filesystem::path partial = file;
    partial += ".part";
    // A returned value is the error text, so entering this branch means the write failed. Writing
    // under the ".part" name first keeps an earlier screenshot whole until the new one is
    // complete.
    if (std::optional<std::string> error = engine::SavePng(partial, *drawn, engine::PngChannels::Rgb)) {
        std::filesystem::remove(partial, failed);
        engine::Log::Error(fmt::format(WriteFailedLine, *error));
        return false;
    }
    std::filesystem::rename(partial, file, failed);
    if (failed) {
        std::filesystem::remove(partial, failed);
        engine::Log::Error(fmt::format(WriteFailedLine, fmt::format("cannot replace {0}", file.string())));
        return false;
    }
    engine::Log::Info(fmt::format(WroteLine, file.string(), width, height));
    return true;
}

const std::optional<engine::Bitmap>& ScreenShot::lastPicture() { return TheLast().picture; }

const std::filesystem::path& ScreenShot::lastPath() { return TheLast().path; }

void ScreenShot::Reset() { TheLast() = {}; }

}  // namespace game
