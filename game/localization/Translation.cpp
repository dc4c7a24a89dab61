#include "game/localization/Translation.h"

namespace game {

std::string Translation::Get(std::string_view, std::optional<std::string_view> fallback) {
    // No phrase table is shipped yet, so every key is missing.
    return fallback ? std::string(*fallback) : std::string();
}

}  // namespace game
