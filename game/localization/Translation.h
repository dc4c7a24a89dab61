#pragma once
// Translation: the phrase of a key in the current language. Until phrase tables are shipped, every
// key is missing, so a lookup gives its fallback (or "" without one).

#include <optional>
#include <string>
#include <string_view>

namespace game {

class Translation {
public:
    static std::string Get(std::string_view key, std::optional<std::string_view> fallback = std::nullopt);
};

}  // namespace game
