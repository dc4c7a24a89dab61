#include "engine/ui/ScreenTransition.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void ScreenTransition::SetFactor(float value) {
    amount = std::clamp(value, 0.0f, 1.0f);
    Apply();
}

void ScreenTransition::OnEnable() { Apply(); }

void ScreenTransition::OnLateUpdate() { Apply(); }

void ScreenTransition::Apply() const {
    if (Graphic* graphic = cover.Get()) {
        graphic->SetAlpha(amount);
        // A clear cover must not swallow presses meant for the level below it.
        graphic->raycastTarget = amount > 0.0f;
    }
}

}  // namespace engine
