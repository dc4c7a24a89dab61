#pragma once
// Screenshots: pictures of the screen written as PNG files, on request of the command line
// (`--screenshot FILE`, after the run) or of a script (the line `screenshot FILE`, written once
// the frame the line is reached in has been drawn). Without a renderer that draws (headless runs)
// the script line is accepted and says in the log that it wrote nothing. In a window with bars
// beside the play area, the picture is the whole window, bars included, as the player sees it.

#include "app/window/PlayArea.h"
#include "engine/image/Bitmap.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderBackend.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The picture with its rows turned top-down, as PNG files keep them; opaque when `opaque`.
engine::Bitmap ToImage(const engine::PixelBuffer& pixels, bool opaque);
/// The play area's picture (rows top-down) placed in its window, the bars around it filled.
engine::Bitmap InWindow(const engine::Bitmap& picture, const PlayArea& area);
/// Writes the back-end's screen picture to path (creating its folder), placed in its window when
/// `area` is given; an error text on failure.
[[nodiscard]] std::optional<std::string> SaveScreenshot(engine::RenderBackend& backend,
                                                        const std::filesystem::path& path,
                                                        const std::optional<PlayArea>& area = std::nullopt);

class ScreenshotQueue {
public:
    static constexpr std::string_view Command = "screenshot";

    /// drawing: whether frames are really drawn (false headless).
    explicit ScreenshotQueue(bool drawing) : draws(drawing) {}

    /// Asks for the screen as it stands at the end of the current frame.
    void Request(std::filesystem::path path) { due.push_back(std::move(path)); }
    /// After a frame: writes every requested picture, logging what was written and what failed.
    /// With `area` the pictures show the whole window the play area stands in.
    void WriteDue(engine::RenderBackend& backend, const std::optional<PlayArea>& area = std::nullopt);
    /// The script command `screenshot FILE`; add it to the game's own commands.
    engine::ScriptCommands Commands();
    /// Files written so far, in order.
    const std::vector<std::filesystem::path>& written() const { return done; }

private:
    bool draws;
    std::vector<std::filesystem::path> due;
    std::vector<std::filesystem::path> done;
};

}  // namespace app
