#pragma once
// Graphic: the base of everything an interface draws (images, raw images, texts). A graphic on an
// active node, enabled and with raycastTarget on, takes pointer presses inside its rectangle even
// when fully transparent; hiding the node, disabling the graphic or clearing raycastTarget are the
// ways to let presses through. A graphic derived outside the toolkit that overrides OnEnable or
// OnDisable calls the base version, which tells the element it is drawn.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& rectTransform() const;
    /// The graphic's own values onto a copy of it.
    void CopyGraphicTo(Graphic& copy) const;
    /// Fading changes only the alpha.
    void SetAlpha(float alpha) { color.a = alpha; }

    // Scene configuration
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

}  // namespace engine
