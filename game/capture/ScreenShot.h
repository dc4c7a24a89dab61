#pragma once
// ScreenShot: pictures of what a camera sees, written as PNG files in the data folder. The camera
// draws once into a picture of its own at the requested size (the screen's by default); the
// picture is kept as the last capture and written, without alpha, to
// <data folder>/<path>/<name>.png, replacing the file before. The file is written beside its
// place first and moved there once complete, so a failed write (a read-only folder, a full disk)
// leaves the last good picture in place; each failure is one log line.

#include "engine/image/Bitmap.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Camera;
}

namespace game {

class ScreenShot {
public:
    static constexpr std::string_view PathPattern = "{0}/{1}/{2}.png";
    static constexpr std::string_view CreatedLine = "Path not found. Has been created";
    static constexpr std::string_view InvalidLine = "Path invalid";
    static constexpr std::string_view NoCameraLine = "screenshot: no camera to capture through";
    static constexpr std::string_view NoPictureLine = "screenshot: the renderer has no picture to read";
    static constexpr std::string_view FolderFailedLine = "screenshot: cannot create {0}: {1}";
    static constexpr std::string_view WriteFailedLine = "screenshot: {0}";
    static constexpr std::string_view WroteLine = "screenshot: wrote {0} ({1}x{2})";

    /// Captures through `camera` (nullptr: the main camera) at the screen's size and writes the
    /// file; true when it was written.
    static bool TakeScreenShot(const std::string& path, const std::string& name, engine::Camera* camera = nullptr);
    /// The same at width x height pixels.
    static bool TakeScreenShot(const std::string& path, const std::string& name, engine::Camera* camera, int width,
                               int height);

    /// The file a capture under path and name goes to; empty without a data folder or when path
    /// or name is empty or would lead out of its folder.
    static std::filesystem::path FileFor(const std::string& path, const std::string& name);

    /// The last picture captured (opaque), and the file it was meant for.
    static const std::optional<engine::Bitmap>& lastPicture();
    static const std::filesystem::path& lastPath();
    /// Forgets the last capture.
    static void Reset();
};

}  // namespace game
