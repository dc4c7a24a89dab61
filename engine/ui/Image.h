#pragma once
// Image: a sprite drawn in the element's rectangle, plainly, nine-sliced or partly filled (progress
// bars and countdown rings use Filled with fillAmount).

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class ImageType : int { Simple = 0, Sliced = 1, Filled = 2 };

class Image final : public Graphic {
public:
    float fillAmount() const { return fill; }
    /// Clamped to [0, 1]; only a Filled image shows it (1 = full).
    void SetFillAmount(float amount);
    Component* CloneInto(Node& target) const override;

    // Scene configuration
    std::string sprite;  // sprite name; empty draws the colour alone
    ImageType type = ImageType::Simple;

private:
    float fill = 1;
};

}  // namespace engine
