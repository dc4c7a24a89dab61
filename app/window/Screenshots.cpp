/*
 * Turns the renderer's pixels into PNG files. SaveScreenshot does the whole path: read back, flip
 * to top-down rows, add the bars if the window has them, save. ScreenshotQueue puts a delay in
 * front of it: a script line only queues a path, and WriteDue, called after the frame, writes what
 * has gathered. Errors travel as texts, where an empty optional means success.
 */
#include "app/window/Screenshots.h"

#include "engine/core/Log.h"
#include "engine/image/Png.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace app {
namespace {

constexpr std::string_view WroteLine = "screenshot: wrote {0} ({1}x{2})";
constexpr std::string_view HeadlessLine = "screenshot: {0} not written: nothing is drawn without a window";

}  // namespace

// Copies whole rows of four bytes per pixel, the first one read going to the bottom: with height
// 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
engine::Bitmap ToImage(const engine::PixelBuffer& pixels, bool opaque) {
    engine::Bitmap image;
    image.width = pixels.width;
    image.height = pixels.height;
    const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
    image.pixels.resize(row * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        const auto from = pixels.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        std::copy_n(
            from, row,
            image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(pixels.height - 1 - y)));
    }
    // Bytes 3, 7, 11 and so on are the alpha values; the colours are left as they were read.
    if (opaque)
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

engine::Bitmap InWindow(const engine::Bitmap& picture, const PlayArea& area) {
    engine::Bitmap window = engine::Bitmap::Filled(
        area.windowWidth, area.windowHeight, {PlayArea::BarRgb[0], PlayArea::BarRgb[1], PlayArea::BarRgb[2], 255});
    // Rows are top-down here, so the area's top row is that far below the window's top.
    const int top = area.windowHeight - area.y - area.height;
    // Cut at the window's right edge, as a longer copy would run on into the next row. With a 1920
    // wide window and x = 656 there is room for 1264 columns, so a 607 wide picture is copied
    // whole.
    const int columns = std::min(picture.width, area.windowWidth - area.x);
    for (int row = 0; row < picture.height; ++row) {
        const int y = top + row;
        if (y < 0 || y >= window.height || columns <= 0) continue;
        const auto from = picture.pixels.begin() + static_cast<std::ptrdiff_t>(row) * picture.width * 4;
        const auto to = window.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * window.width + area.x) * 4;
        std::copy_n(from, static_cast<std::ptrdiff_t>(columns) * 4, to);
    }
    return window;
}

std::optional<std::string> SaveScreenshot(engine::RenderBackend& backend, const std::filesystem::path& path,
                                          const std::optional<PlayArea>& area) {
    const std::optional<engine::PixelBuffer> pixels = backend.ReadPixels(nullptr);
    if (!pixels || pixels->width <= 0 || pixels->height <= 0)
        return fmt::format("screenshot {}: the renderer has no picture to read", path.string());
    if (path.has_parent_path()) {
        // A failure to make the folder is dropped here; whether the screenshot succeeded rests on
        // SavePng alone.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    engine::Bitmap image = ToImage(*pixels, true);
    if (area && area->hasBars()) image = InWindow(image, *area);
    if (auto error = engine::SavePng(path, image)) return error;
    engine::Log::Info(fmt::format(WroteLine, path.string(), image.width, image.height));
    return std::nullopt;
}

void ScreenshotQueue::WriteDue(engine::RenderBackend& backend, const std::optional<PlayArea>& area) {
    // The list is emptied before the loop, so each request is tried once: a failed one is logged
    // and not kept for the next frame.
    for (const std::filesystem::path& path : std::exchange(due, {})) {
        if (!draws) {
            engine::Log::Info(fmt::format(HeadlessLine, path.string()));
            continue;
        }
        if (auto error = SaveScreenshot(backend, path, area)) {
            engine::Log::Error(*error);
            continue;
        }
        done.push_back(path);
    }
}

// The commands hold a pointer to this queue, so the queue must stay at its address and outlive
// them. A handler answers with an error text, or an empty string when the line is accepted.
engine::ScriptCommands ScreenshotQueue::Commands() {
    engine::ScriptCommands commands;
    commands[std::string(Command)] = [this](const engine::ScriptLine& line, engine::ScriptedInput& script) {
        // The rest of the line, so a file name may hold spaces.
        const std::string& rest = line.rest;
        const auto first = rest.find_first_not_of(" \t");
        if (line.args.empty() || first == std::string::npos) return std::string("expected FILE");
        // Trims both ends, including the carriage return of a script with Windows line ends: " my
        // shot.png\r" gives "my shot.png".
        const std::filesystem::path path = rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1);
        script.Call([this, path](engine::ScriptedInput&) { Request(path); });
        return std::string();
    };
    return commands;
}

}  // namespace app
