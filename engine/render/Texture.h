#pragma once
// Texture: a picture a material or an interface image shows; RenderTexture: a picture a camera
// draws into instead of the screen. Shared by everything that shows them (std::shared_ptr).

#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture : public NamedObject {
public:
    /// Throws ArgumentOutOfRange unless both sizes are positive.
    Texture(std::string textureName, int widthPixels, int heightPixels);

    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }

    /// RGBA, 8 bits a channel, rows from the bottom up; empty when the picture lives only in the back-end.
    std::vector<uint8_t> pixels;

private:
    int pixelWidth;
    int pixelHeight;
};

class RenderTexture final : public Texture {
public:
    using Texture::Texture;
};

}  // namespace engine
