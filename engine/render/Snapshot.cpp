/*
 * Takes a picture of one node and its children and prepares it for use. FrameBounds aims an
 * orthographic camera at a box such as RenderedBounds returns, RenderAlone draws the node into a
 * temporary target and fetches the pixels through ReadBack, and VisibleBox, Crop and ToTexture
 * work on the result. Two row orders meet here: PixelBuffer and Texture rows run from the bottom
 * up, Bitmap rows from the top down. PixelBox counts y from the bottom, so each step that crosses
 * over flips the row.
 */
#include "engine/render/Snapshot.h"

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::size_t RowBytes(int width) { return static_cast<std::size_t>(width) * Bitmap::Channels; }

// Records each node before its children with the layer it has now, so that RenderAlone can put the
// layers back.
void CollectLayers(Node& node, std::vector<std::pair<Node*, int>>& kept) {
    kept.emplace_back(&node, static_cast<int>(node.layer));
    for (std::size_t i = 0; i < node.childCount(); ++i) CollectLayers(node.GetChild(i), kept);
}

}  // namespace

std::optional<Bitmap> ReadBack(const RenderTexture* target) {
    const std::optional<PixelBuffer> pixels = Engine::Current().renderBackend().ReadPixels(target);
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) return std::nullopt;
    const std::size_t row = RowBytes(pixels->width);
    // The row copies below rely on the exact size: a 64 by 32 RGBA picture must hold 8192 bytes.
    if (pixels->rgba.size() != row * static_cast<std::size_t>(pixels->height)) return std::nullopt;
    Bitmap picture;
    picture.width = pixels->width;
    picture.height = pixels->height;
    picture.pixels.resize(pixels->rgba.size());
    for (int y = 0; y < pixels->height; ++y)
        std::copy_n(pixels->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    picture.pixels.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(pixels->height - 1 - y)));
    return picture;
}

std::optional<Bounds> RenderedBounds(const Node& root) {
    std::optional<Bounds> all;
    for (const Renderer* renderer : root.GetComponentsInChildren<Renderer>(false)) {
        if (!renderer->enabled() || !renderer->node().activeInHierarchy()) continue;
        const Bounds b = renderer->bounds();
        // The first box starts the union, so the world origin is not drawn into it. A renderer
        // without a mesh still counts, as a point at its node.
        all = all ? Bounds::FromMinMax(glm::min(all->min(), b.min()), glm::max(all->max(), b.max())) : b;
    }
    return all;
}

void FrameBounds(Camera& camera, const Bounds& bounds, const Quat& facing, float aspect, float margin) {
    Node& eye = camera.node();
    eye.SetRotation(facing);
    const Vec3 look = facing * Vec3(0, 0, 1);  // a node looks along its +z
    // The extents' length bounds the box in whatever direction the camera faces. For a length of
    // 3, reach is 4, the camera stands 4.5 before the centre and the box lies between depths 1.5
    // and 7.5, inside the planes at 0.1 and 9.
    const float reach = glm::length(bounds.extents()) + 1.0f;
    camera.orthographic = true;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 2.0f * reach + 1.0f;
    eye.SetPosition(bounds.center - look * (reach + 0.5f));
    // The box's corners in the camera's axes give the half-extents the picture must hold.
    const Mat4 view = camera.viewMatrix();
    // The camera looks straight through the centre, so the box is symmetric about the view axis
    // and absolute values suffice. The view matrix had to be taken after the node was turned and
    // moved.
    float halfWidth = 0, halfHeight = 0;
    const Vec3 low = bounds.min(), high = bounds.max();
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number choose the high or low side of each axis: corner 5 is high
        // x, low y, high z.
        const Vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const Vec4 seen = view * Vec4(p, 1.0f);
        halfWidth = std::max(halfWidth, std::abs(seen.x));
        halfHeight = std::max(halfHeight, std::abs(seen.y));
    }
    // The size is half the picture's height, so the width is converted by the aspect. Half-width
    // 4, half-height 1 and aspect 2 give 2, or 2.2 with a margin of 0.1. The lower limits prevent
    // a division by zero and a size of zero.
    const float size = std::max(halfHeight, halfWidth / std::max(aspect, 1e-3f));
    camera.orthographicSize = std::max(size, 1e-3f) * (1.0f + margin);
}

std::optional<Bitmap> RenderAlone(Camera& camera, Node& target, int layer, int width, int height) {
    if (width <= 0 || height <= 0 || layer < 0 || layer >= LayerCount) return std::nullopt;
    std::vector<std::pair<Node*, int>> kept;
    CollectLayers(target, kept);
    // The camera is then limited to this layer. Other renderers already on it would appear in the
    // picture too, so the caller should pass a layer that is otherwise unused.
    for (auto& [node, own] : kept) node->layer = layer;
    // From here to the restoring lines there is no return; one added in between would have to put
    // back the camera's settings and the nodes' layers.
    const LayerMask mask = camera.cullingMask;
    const CameraClear clear = camera.clearFlags;
    const Color background = camera.backgroundColor;
    std::shared_ptr<RenderTexture> before = camera.targetTexture;
    auto picture = std::make_shared<RenderTexture>("Snapshot", width, height);
    camera.cullingMask = LayerBit(layer);
    camera.clearFlags = CameraClear::SolidColor;
    // Zero alpha marks the pixels where nothing was drawn, which VisibleBox depends on.
    camera.backgroundColor = Color{0, 0, 0, 0};
    camera.targetTexture = picture;
    camera.Render();
    std::optional<Bitmap> drawn = ReadBack(picture.get());
    camera.targetTexture = std::move(before);
    camera.backgroundColor = background;
    camera.clearFlags = clear;
    camera.cullingMask = mask;
    for (auto& [node, own] : kept) node->layer = own;
    return drawn;
}

std::optional<PixelBox> VisibleBox(const Bitmap& picture, int margin) {
    if (!picture.IsValid()) return std::nullopt;
    // The limits start inside out, so the first visible pixel sets all four, and right stays -1
    // when there is none.
    int left = picture.width, right = -1, bottom = picture.height, top = -1;
    // Column by column, each from the bottom up.
    for (int x = 0; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y) {
            // Finds the alpha byte, with y counted from the bottom. In a 10 by 5 picture, x 2 and
            // y 0 lie in stored row 4, at byte (4 * 10 + 2) * 4 + 3 = 171.
            const std::size_t i =
                (static_cast<std::size_t>(picture.height - 1 - y) * static_cast<std::size_t>(picture.width) +
                 static_cast<std::size_t>(x)) *
                    Bitmap::Channels +
                3;
            if (picture.pixels[i] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    if (right < 0) return std::nullopt;
    // A negative margin counts as none. Both ends of the box are inclusive, hence the limits of
    // width - 1 and height - 1.
    const int m = std::max(margin, 0);
    return PixelBox{std::max(left - m, 0), std::max(bottom - m, 0), std::min(right + m, picture.width - 1),
                    std::min(top + m, picture.height - 1)};
}

Bitmap Crop(const Bitmap& picture, const PixelBox& box) {
    // The box must lie within the picture, as one from VisibleBox for the same picture does; the
    // copies below do not check it.
    Bitmap out;
    out.width = box.width();
    out.height = box.height();
    out.pixels.resize(RowBytes(out.width) * static_cast<std::size_t>(out.height));
    // Bitmap rows run from the top: the box's top row is picture row (height - 1 - top).
    for (int row = 0; row < out.height; ++row) {
        // With height 5 and top 3, output row 0 comes from picture row 1 and output row 1 from row
        // 2.
        const int from = picture.height - 1 - box.top + row;
        std::copy_n(
            picture.pixels.begin() +
                static_cast<std::ptrdiff_t>((static_cast<std::size_t>(from) * static_cast<std::size_t>(picture.width) +
                                             static_cast<std::size_t>(box.left)) *
                                            Bitmap::Channels),
            RowBytes(out.width),
            out.pixels.begin() + static_cast<std::ptrdiff_t>(RowBytes(out.width) * static_cast<std::size_t>(row)));
    }
    return out;
}

std::shared_ptr<Texture> ToTexture(std::string textureName, const Bitmap& picture) {
    if (!picture.IsValid()) return nullptr;
    auto texture = std::make_shared<Texture>(std::move(textureName), picture.width, picture.height);
    const std::size_t row = RowBytes(picture.width);
    texture->pixels.resize(picture.pixels.size());
    // Flips the rows back to bottom-up: in a picture three rows high, row 0 goes to row 2.
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    texture->pixels.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(picture.height - 1 - y)));
    return texture;
}

}  // namespace engine
