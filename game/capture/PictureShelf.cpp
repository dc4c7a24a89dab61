/*
 * Finds pictures by key in one folder and keeps them in a cache shared by the whole program.
 * SetFolder comes before Load, which turns the key into a path through FileOf, reads the PNG and
 * stores the outcome, failures included.
 */
#include "game/capture/PictureShelf.h"

#include "engine/core/Log.h"
#include "engine/image/Png.h"
#include "engine/render/Snapshot.h"
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <map>

namespace game {
namespace {

struct Shelf {
    std::filesystem::path folder;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> pictures;  // nullptr: missing, said once
};

Shelf& TheShelf() {
    static Shelf shelf;
    return shelf;
}

}  // namespace

void PictureShelf::SetFolder(std::filesystem::path folder) {
    Shelf& shelf = TheShelf();
    // Cached results belong to the folder they came from; setting the same folder again keeps
    // them.
    if (shelf.folder != folder) shelf.pictures.clear();
    shelf.folder = std::move(folder);
}

const std::filesystem::path& PictureShelf::folder() { return TheShelf().folder; }

std::filesystem::path PictureShelf::FileOf(std::string_view key) {
    if (key.empty() || TheShelf().folder.empty()) return {};
    // The extension is added to the text, so a dot in the key survives: "a.b" becomes "a.b.png".
    const std::filesystem::path relative(std::string(key) + std::string(Extension));
    // Joining a rooted path with the folder below could discard the folder.
    if (relative.is_absolute() || relative.has_root_name()) return {};
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const std::filesystem::path& part : relative)
        if (part == ".." || part == ".") return {};
    return TheShelf().folder / relative;
}

std::shared_ptr<engine::Texture> PictureShelf::Load(const std::string& key) {
    Shelf& shelf = TheShelf();
    if (auto found = shelf.pictures.find(key); found != shelf.pictures.end()) return found->second;
    std::shared_ptr<engine::Texture> texture;
    const std::filesystem::path file = FileOf(key);
    if (file.empty()) {
        engine::Log::Warning(fmt::format(MissingLine, key, shelf.folder.empty() ? "no pictures folder" : "not a key"));
    } else {
        engine::PngReadResult read = engine::LoadPng(file);
        if (read.image)
            texture = engine::ToTexture(key, *read.image);
        else
            engine::Log::Warning(fmt::format(MissingLine, key, read.error));
    }
    // A null texture is stored as well, so a failed key is neither read nor logged again until the
    // cache is cleared.
    shelf.pictures.emplace(key, texture);
    return texture;
}

void PictureShelf::Reset() {
    Shelf& shelf = TheShelf();
    shelf.pictures.clear();
    shelf.folder.clear();
}

}  // namespace game
