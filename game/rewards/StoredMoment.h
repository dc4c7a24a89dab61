#pragma once
// StoredMoment: reading and writing the packed local moments the daily features, the prize wheel
// and the gift packs keep in the save store. A file that holds no moment reads as none; so does a
// damaged one that lies outside the calendar, after a developer-log line, so that the feature
// starts over instead of stopping the menu.

#include "engine/storage/DateTime.h"

#include <optional>
#include <string_view>

namespace game {

struct StoredMoment {
    static constexpr std::string_view DamagedLine = "StoredMoment: \"{0}\" holds {1}, which is no date; read as none";

    /// The local moment stored under key, in the engine's current zone; nullopt for 0 or damage.
    static std::optional<engine::DateTime> Load(std::string_view key);
    static void Save(std::string_view key, const engine::DateTime& moment);
};

}  // namespace game
