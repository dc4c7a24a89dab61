#pragma once
// The catalogue's pictures of each building, drawn from its model: the building before any part
// is placed ("unfinished") and finished ("finish"), both seen the way the level camera first sees
// it, framed alike on the finished building's bounds so the two line up, on a clear background,
// at the size of the menu cards' picture. Drawing needs a renderer that reads pictures back (the
// game's window, also off-screen); headless runs draw nothing.

#include "engine/image/Bitmap.h"
#include "game/building/BuildingModel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct BuildingPictures {
    static constexpr int Width = 440;  // the menu card's picture, reference pixels
    static constexpr int Height = 420;
    static constexpr float Margin = 0.08f;  // of the picture, around the building

    engine::Bitmap unfinished;
    engine::Bitmap finish;
};

/// Both pictures of the model; nothing when the renderer cannot read pictures back. The nodes it
/// stands up in the active scene are destroyed at the end of the frame.
std::optional<BuildingPictures> RenderBuildingPictures(const BuildingModel& model, int width = BuildingPictures::Width,
                                                       int height = BuildingPictures::Height);

struct CataloguePicturesResult {
    std::vector<std::filesystem::path> written;
    std::vector<std::string> problems;  // one line a problem
};

/// Where the models of the worlds a player downloads are kept beside the content folder, and
/// where their pictures go.
struct DownloadablePictures {
    std::filesystem::path models;  // <linkScene>.json of each downloadable world; empty: none drawn
    std::filesystem::path out;     // <linkScene>.png, the finished picture its download brings
};

/// Draws every catalogue world's two pictures from its building file and writes them as PNG files
/// into `outFolder`, each where its key puts it (the key "Pictures/cottage_unfinished" is
/// outFolder/Pictures/cottage_unfinished.png), the way the content folder holds them. A world that
/// is downloaded (no building file) is drawn from its model in `downloadable.models`: its card
/// pictures go to `outFolder` like the others', and its finished picture also to `downloadable.out`.
CataloguePicturesResult RenderCataloguePictures(const std::filesystem::path& contentFolder,
                                                const std::filesystem::path& outFolder,
                                                const DownloadablePictures& downloadable = {});

}  // namespace game
