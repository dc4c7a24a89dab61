#pragma once
// ScreenTransition: a full-screen cover whose factor runs from 0 (clear) to 1 (covered); scenes
// fade in and out by animating the factor. The cover graphic's opacity follows the factor once a
// frame, in the late update.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;

class ScreenTransition final : public Component {
public:
    float factor() const { return amount; }
    /// Clamped to [0, 1]; the cover shows it at once.
    void SetFactor(float value);

    void OnEnable() override;
    void OnLateUpdate() override;

    // Scene configuration
    Handle<Graphic> cover;  // drawn over everything; its alpha is the factor

private:
    void Apply() const;
    float amount = 0;
};

}  // namespace engine
