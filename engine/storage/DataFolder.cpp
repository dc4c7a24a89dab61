/*
 * Picks the default data folder from the environment and creates a chosen folder when it is
 * missing.
 */
#include "engine/storage/DataFolder.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path DefaultDataFolder() {
    // A variable set to an empty text counts as unset; otherwise the result would be a path
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "velmora";
    return {};
}

std::optional<std::string> EnsureDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fmt::format("Cannot create the data folder '{}': {}", folder.string(), error.message());
    // The same error object takes a failed status query, which then also ends as "not a folder".
    if (!std::filesystem::is_directory(folder, error))
        return fmt::format("The data folder '{}' is not a folder", folder.string());
    return std::nullopt;
}

}  // namespace engine
