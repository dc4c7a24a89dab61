#pragma once
// Where the game keeps its files: $XDG_DATA_HOME/velmora, else ~/.local/share/velmora, unless the
// command line names another folder.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The default data folder for this user; empty when neither XDG_DATA_HOME nor HOME is set.
std::filesystem::path DefaultDataFolder();
/// Creates the folder (and its parents) when missing. Returns an error text on failure.
std::optional<std::string> EnsureDataFolder(const std::filesystem::path& folder);

}  // namespace engine
