/*
 * Converts bitmaps to PNG bytes and back through stb, with thin file wrappers around both
 * directions. LoadPng reads the whole file and passes it to DecodePng, which checks signature,
 * length and header dimensions before it decodes any pixels. SavePng encodes completely in memory
 * before it opens the target. Expected failures come back as text or an empty result, not as
 * exceptions.
 */
#include "engine/image/Png.h"

#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view ReadErrorLine = "Cannot read PNG '{}': {}";
constexpr std::string_view WriteErrorLine = "Cannot write PNG '{}': {}";
constexpr std::array<uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger pictures than this are refused before decoding, so a damaged or hostile header cannot
// ask for gigabytes.
constexpr int MaxSide = 16384;

// Write callback for stb: context is the output vector, and appending keeps the result right
// however many pieces the data arrives in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

PngReadResult Failure(const std::string& sourceName, std::string_view reason) {
    return {.image = std::nullopt, .error = fmt::format(ReadErrorLine, sourceName, reason)};
}

}  // namespace

std::vector<uint8_t> EncodePng(const Bitmap& image, PngChannels channels) {
    std::vector<uint8_t> out;
    if (!image.IsValid()) return out;
    const uint8_t* pixels = image.pixels.data();
    std::vector<uint8_t> rgb;
    int count = Bitmap::Channels;
    // Rgb drops each fourth byte into a temporary buffer: a 2x1 image shrinks from 8 bytes to 6.
    // That buffer must live until the encoder returns, because pixels points into it.
    if (channels == PngChannels::Rgb) {
        count = 3;
        rgb.reserve(image.pixels.size() / Bitmap::Channels * 3);
        for (std::size_t i = 0; i < image.pixels.size(); i += Bitmap::Channels)
            rgb.insert(rgb.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                       image.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
        pixels = rgb.data();
    }
    // The last argument is the row stride in bytes; rows are packed without padding, so it is
    // width times channels. Zero means failure, and clearing out drops partial data so callers can
    // take empty as failed.
    if (stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, count, pixels, image.width * count) == 0)
        out.clear();
    return out;
}

PngReadResult DecodePng(std::span<const uint8_t> bytes, const std::string& sourceName) {
    if (bytes.empty()) return Failure(sourceName, "the file is empty");
    // The size test comes first because std::equal would otherwise read past the end of a short
    // input.
    if (bytes.size() < Signature.size() || !std::equal(Signature.begin(), Signature.end(), bytes.begin())) {
        return Failure(sourceName, "not a PNG file (wrong signature)");
    }
    // stb takes the length as an int, so a larger size must be refused before the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Failure(sourceName, "the file is too large");
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // This reads only the header, so the dimensions are known before memory is allocated for
    // pixels.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        return Failure(sourceName, fmt::format("damaged header ({})", stbi_failure_reason()));
    }
    // A picture of exactly 16384x16384 passes and needs 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (width > MaxSide || height > MaxSide) {
        return Failure(sourceName, fmt::format("{}x{} is larger than {} pixels a side", width, height, MaxSide));
    }
    using Pixels = std::unique_ptr<stbi_uc, decltype(&stbi_image_free)>;
    // The final argument makes stb deliver four channels whatever the file holds; channels
    // receives the file's own count and must not be used to size the buffer. The unique_ptr frees
    // stb's memory on every path out.
    Pixels decoded(stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, Bitmap::Channels),
                   &stbi_image_free);
    if (!decoded) return Failure(sourceName, fmt::format("damaged image data ({})", stbi_failure_reason()));
    Bitmap image;
    image.width = width;
    image.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Bitmap::Channels;
    image.pixels.assign(decoded.get(), decoded.get() + size);
    return {.image = std::move(image), .error = {}};
}

std::optional<std::string> SavePng(const std::filesystem::path& path, const Bitmap& image, PngChannels channels) {
    if (!image.IsValid()) {
        return fmt::format(
            WriteErrorLine, path.string(),
            fmt::format("the image is {}x{} with {} bytes of pixels", image.width, image.height, image.pixels.size()));
    }
    // Encoding happens before the file is opened, since opening truncates it; a failed encode
    // leaves an existing file as it was.
    const std::vector<uint8_t> bytes = EncodePng(image, channels);
    if (bytes.empty()) return fmt::format(WriteErrorLine, path.string(), "encoding failed");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fmt::format(WriteErrorLine, path.string(), std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a write error such as a full disk may only show in the
    // stream state after this call.
    file.close();
    if (!file) return fmt::format(WriteErrorLine, path.string(), std::strerror(errno));
    return std::nullopt;
}

PngReadResult LoadPng(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // The error_code overload does not throw; a missing path simply gives false here and is
    // reported by the failed open below.
    if (std::filesystem::is_directory(path, ec)) return Failure(name, "it is a folder");
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failure(name, std::strerror(errno));
    // An empty file yields an empty vector, which DecodePng reports.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return Failure(name, std::strerror(errno));
    return DecodePng(bytes, name);
}

}  // namespace engine
