/*
 * Fits a root canvas to the screen and maps its units to pixels. ApplyScaling stores the factor
 * that scaleFactor and ScreenMatrix read later, so it must run again after a screen or scaler
 * change. OnEnable applies it before registering, so the interface system receives a canvas that
 * is already scaled.
 */
#include "engine/ui/Canvas.h"

#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Canvas::OnEnable() {
    ApplyScaling();
    Engine::Current().ui().AddCanvas(*this);
}

void Canvas::OnDisable() { Engine::Current().ui().RemoveCanvas(*this); }

void Canvas::ApplyScaling() {
    if (!IsRootCanvas()) return;
    const ScreenInfo& screen = Engine::Current().screen();
    const CanvasScaler* scaler = node().GetComponent<CanvasScaler>();
    float scale = scaler != nullptr && scaler->enabled() ? scaler->ScaleFactorFor(screen.width, screen.height) : 1.0f;
    // Written as a negation so that NaN is caught as well.
    if (!(scale > 0)) scale = 1;  // a zero or broken factor would collapse the whole interface
    appliedScale = scale;
    if (renderMode == CanvasRenderMode::World) return;

    RectTransform& rect = RectTransform::Of(node());
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect.SetPivot(Vec2(0.5f));
    // A 1920 x 1080 screen at scale 2 gives 960 x 540 units, which the node's scale below turns
    // back into pixels.
    rect.SetSizeDelta(Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scale);
    if (renderMode == CanvasRenderMode::ScreenOverlay) {
        Node& self = node();
        const Vec3 parentScale = self.parent() != nullptr ? self.parent()->lossyScale() : Vec3(1.0f);
        self.SetRotation(IdentityRotation());
        // Divides out the parent's world scale: a factor of 3 under a parent scaled by 2 needs a
        // local scale of 1.5.
        self.localScale = Vec3(scale, scale, 1.0f) / parentScale;
        self.SetPosition(Vec3(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f, 0.0f));
        rect.Sync();
    }
}

Mat4 Canvas::ScreenMatrix() const {
    if (renderMode == CanvasRenderMode::World) return node().worldMatrix();
    const ScreenInfo& screen = Engine::Current().screen();
    // The canvas pivot is its middle, so local zero maps to the screen centre.
    const Mat4 centre = glm::translate(
        Mat4(1.0f), Vec3(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f, 0.0f));
    return glm::scale(centre, Vec3(appliedScale, appliedScale, 1.0f));
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = node().parent(); n != nullptr; n = n->parent())
        if (const Canvas* c = n->GetComponent<Canvas>(); c != nullptr && c->enabled()) return false;
    return true;
}

const Canvas* Canvas::RootOf(const Node& node, const Node** canvasNode) {
    const Canvas* found = nullptr;
    const Node* foundNode = nullptr;
    // Goes on to the top instead of stopping at the first match, so the last canvas found is the
    // outermost. Without one, both the result and canvasNode are null.
    for (const Node* n = &node; n != nullptr; n = n->parent()) {
        if (const Canvas* c = n->GetComponent<Canvas>(); c != nullptr && c->enabled()) {
            found = c;
            foundNode = n;
        }
    }
    if (canvasNode != nullptr) *canvasNode = foundNode;
    return found;
}

}  // namespace engine
