#pragma once
// RawImage: a whole texture drawn in the element's rectangle (pictures of buildings, snapshots).

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class RawImage final : public Graphic {
public:
    Component* CloneInto(Node& target) const override;

    // Scene configuration
    std::string texture;  // texture name
    /// A picture held in memory (a loaded file, a snapshot); shown instead of the named texture.
    std::shared_ptr<Texture> picture;
};

}  // namespace engine
