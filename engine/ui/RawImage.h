#pragma once
// RawImage: a whole texture drawn in the element's rectangle (pictures of buildings, snapshots).

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class RawImage final : public Graphic {
public:
    // Scene configuration
    std::string texture;  // texture name
};

}  // namespace engine
