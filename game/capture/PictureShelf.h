#pragma once
// PictureShelf: the authored pictures of the game (the catalogue's pictures of each building,
// unfinished and finished), found by their key: the key "Pictures/cottage_finished" is the file
// Pictures/cottage_finished.png in the pictures folder (the content folder). A picture is read once
// and shared by everything that shows it. A key that names no readable picture gives nothing and
// one log line, once per key.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace game {

class PictureShelf {
public:
    static constexpr std::string_view Extension = ".png";
    static constexpr std::string_view MissingLine = "pictures: no picture for '{0}': {1}";

    /// Where the pictures live; set when the game's scenes are registered. Empty: no pictures.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();
    /// The file of a key inside the folder; empty for a key that would lead outside it (an
    /// absolute path, "..") or an empty key.
    static std::filesystem::path FileOf(std::string_view key);
    /// The picture of the key, read on first use; nullptr when there is none.
    static std::shared_ptr<engine::Texture> Load(const std::string& key);
    /// Forgets the folder and every picture read.
    static void Reset();
};

}  // namespace game
