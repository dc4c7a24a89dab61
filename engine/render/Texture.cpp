/*
 * Sets up a texture's name and size; the pixel list starts empty, and a width or height below 1
 * throws during construction.
 */
#include "engine/render/Texture.h"

#include "engine/core/Exceptions.h"

namespace engine {

Texture::Texture(std::string textureName, int widthPixels, int heightPixels)
    : NamedObject(std::move(textureName)), pixelWidth(widthPixels), pixelHeight(heightPixels) {
    if (widthPixels <= 0) throw ArgumentOutOfRange("widthPixels", widthPixels);
    if (heightPixels <= 0) throw ArgumentOutOfRange("heightPixels", heightPixels);
}

}  // namespace engine
