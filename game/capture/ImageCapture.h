#pragma once
// ImageCapture: pictures of single objects on a clear background, for thumbnails of parts. Its
// snapshot camera ("Snapshot Camera", on the layer "SnapShotCamera" and seeing nothing else) is
// made with the component. A picture shows the object alone, seen the way the level camera sees
// it, cropped to what it shows with a 3-pixel border.

#include "engine/core/Handle.h"
#include "engine/image/Bitmap.h"
#include "engine/render/Snapshot.h"
#include "game/core/SceneSingleton.h"

#include <optional>
#include <string_view>

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace game {

class ImageCapture : public SceneSingleton<ImageCapture> {
public:
    static constexpr std::string_view LayerName = "SnapShotCamera";
    static constexpr std::string_view CameraName = "Snapshot Camera";
    static constexpr int LayerIndex = 9;  // used when no layer has the name yet
    static constexpr int Border = 3;      // pixels kept around what the object shows
    static constexpr float Margin = 0.05f;
    static constexpr std::string_view BoxLine = "snapshot: {0}: top {1} right {2} bottom {3} left {4}";
    static constexpr std::string_view NothingLine = "snapshot: {0} has nothing to draw";
    static constexpr std::string_view NoPictureLine = "snapshot: {0}: the renderer has no picture to read";
    static constexpr std::string_view UnseenLine = "snapshot: {0} shows no pixel";

    /// The snapshot layer's index, naming it first when no layer has its name; -1 when it cannot be named.
    static int Layer();

    void OnCreate() override;
    void OnDestroy() override;

    /// The cropped picture of `target` alone; nothing (and one log line) when the target draws
    /// nothing, the renderer cannot read pictures back, or no pixel of it shows. `size` is not used:
    /// the picture is the size of what it shows.
    std::optional<engine::Bitmap> GetImage(engine::Node& target, int size = 0);
    /// The crop box of the last picture, screen convention (y from the bottom).
    const engine::PixelBox& lastBox() const { return box; }
    engine::Camera* snapshotCamera() const { return camera.Get(); }

private:
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::Node> cameraNode;
    engine::PixelBox box;
};

}  // namespace game
