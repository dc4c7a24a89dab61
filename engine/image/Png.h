#pragma once
// PNG files: screenshots are written with SavePng, textures and test pictures read with LoadPng.
// Files hold 8-bit RGBA (or RGB when asked); reading accepts any PNG colour type and depth and converts it to RGBA8.
// Failures are expected (a missing or damaged file) and come back as text naming the file.

#include "engine/image/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An image read from PNG data, or why it could not be read.
struct PngReadResult {
    std::optional<Bitmap> image;
    std::string error;  // empty when image is set
};

/// What a written file keeps of each pixel: all four channels, or red, green and blue only (24-bit,
/// for pictures with nothing to see through, such as screenshots).
enum class PngChannels : int { Rgba = 4, Rgb = 3 };

/// Encodes the image as PNG bytes; empty when the image is not valid.
std::vector<uint8_t> EncodePng(const Bitmap& image, PngChannels channels = PngChannels::Rgba);
/// Decodes PNG bytes; sourceName names the data in the error text (a file name, an asset key).
[[nodiscard]] PngReadResult DecodePng(std::span<const uint8_t> bytes, const std::string& sourceName);

/// Writes the image to path as a PNG, replacing the file. Returns an error text on failure.
[[nodiscard]] std::optional<std::string> SavePng(const std::filesystem::path& path, const Bitmap& image,
                                                 PngChannels channels = PngChannels::Rgba);
[[nodiscard]] PngReadResult LoadPng(const std::filesystem::path& path);

}  // namespace engine
