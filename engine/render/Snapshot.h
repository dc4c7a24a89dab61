#pragma once
// Snapshots: one object pictured alone into a picture with a clear background, and the pieces
// around it: reading back what a camera drew, framing a camera on a box, cropping a picture to
// what it shows, and turning a picture into a texture the interface can show.
//
// The camera that takes a snapshot sees one layer only. The object is lent that layer while it is
// drawn, children and all, and gets its own layers back afterwards, so nothing else in the scene
// shows and the object keeps drawing where it stood.

#include "engine/core/Math.h"
#include "engine/image/Bitmap.h"
#include "engine/render/Bounds.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Camera;
class Node;
class RenderTexture;
class Texture;

/// The pixels of a render texture (nullptr: the screen) as last drawn, rows from the top down;
/// nothing when the current back-end cannot read them back.
std::optional<Bitmap> ReadBack(const RenderTexture* target);

/// The world bounds of every enabled renderer on an active node at or under `root`; nothing when
/// it draws nothing.
std::optional<Bounds> RenderedBounds(const Node& root);

/// Turns the camera's node to `facing` (it looks along the facing's forward axis) at the middle of
/// `bounds` from outside it and makes the camera orthographic and just large enough to show the whole box in a picture
/// of the given aspect (width / height), with `margin` (a fraction of the size) to spare around it.
void FrameBounds(Camera& camera, const Bounds& bounds, const Quat& facing, float aspect, float margin);

/// Draws `target` alone through `camera` into a new picture of width x height pixels on a clear
/// background and reads it back. The camera's culling mask, clear, background and target are
/// restored afterwards. Nothing when the back-end cannot read pictures back (headless runs draw
/// no geometry) or the size is not positive.
std::optional<Bitmap> RenderAlone(Camera& camera, Node& target, int layer, int width, int height);

/// A rectangle of pixels, edges included, in screen convention: x from the left, y from the bottom.
struct PixelBox {
    int left = 0, bottom = 0, right = -1, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// The box around every pixel whose alpha is above 0, widened by `margin` on each side and kept
/// inside the picture; nothing when no pixel shows.
std::optional<PixelBox> VisibleBox(const Bitmap& picture, int margin);
/// The part of the picture inside the box (which must lie inside it).
Bitmap Crop(const Bitmap& picture, const PixelBox& box);

/// A texture holding the picture, named `textureName`, its rows turned bottom-up as textures keep
/// them; nullptr for a picture that is not valid.
std::shared_ptr<Texture> ToTexture(std::string textureName, const Bitmap& picture);

}  // namespace engine
