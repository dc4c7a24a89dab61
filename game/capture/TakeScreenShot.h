#pragma once
// TakeScreenShot: the share screen offered after a finished building. It shows the building's
// finished picture; its capture control photographs the level through the level camera (the
// layers of `mask`, the interface left out), writes <data folder>/ScreenShot/share.png, reads the
// file back and presents it. Its close control hides the screen, which lets the level end.

#include "engine/core/Handle.h"
#include "engine/render/Layers.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Node;
class RawImage;
class Texture;
}  // namespace engine

namespace game {

class ScreenShotEffect;

class TakeScreenShot : public engine::Component {
public:
    static constexpr std::string_view Folder = "ScreenShot";
    static constexpr std::string_view Name = "share";
    static constexpr std::string_view NoFileLine = "NON FILE PATH";
    static constexpr std::string_view BadFileLine = "share: {0}";

    void OnStart() override;

    /// The capture control: capture, write, read back and present.
    void CaptureScreen();
    /// Shows or hides every node of `hiden`.
    void SetActives(bool active);
    /// The close control: hides the share screen.
    void Close();
    /// The picture in the file; nullptr (and one log line) when there is no such file or it does
    /// not hold a picture.
    static std::shared_ptr<engine::Texture> LoadPNG(const std::filesystem::path& filePath);
    /// <data folder>/ScreenShot/share.png; empty without a data folder.
    static std::filesystem::path SharePath();

    // Scene configuration
    engine::Handle<engine::RawImage> image;
    float originalHg = 0;
    float originalH = 0;
    engine::Handle<ScreenShotEffect> effect;
    std::vector<engine::Handle<engine::Node>> hiden;
    engine::Handle<engine::RawImage> content;  // the building's finished picture
    engine::Handle<engine::Camera> _camera;    // empty: the main camera
    engine::LayerMask mask = engine::AllLayers;
    engine::LayerMask defaultMask = engine::AllLayers;
};

}  // namespace game
