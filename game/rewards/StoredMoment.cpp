/*
 * Packs a moment into a single 64-bit number for the save store and unpacks it again; Load takes 0
 * as nothing stored and turns a range error from unpacking into a warning and an empty result.
 */
#include "game/rewards/StoredMoment.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/economy/SaveSystem.h"

#include <fmt/format.h>

namespace game {

std::optional<engine::DateTime> StoredMoment::Load(std::string_view key) {
    const int64_t packed = SaveSystem::Load<int64_t>(key);
    if (packed == 0) return std::nullopt;
    try {
        return engine::DateTime::FromBinary(packed);
    } catch (const engine::ArgumentOutOfRange&) {
        engine::Log::Warning(fmt::format(DamagedLine, key, packed));
        return std::nullopt;
    }
}

void StoredMoment::Save(std::string_view key, const engine::DateTime& moment) {
    SaveSystem::Save<int64_t>(key, moment.ToBinary());
}

}  // namespace game
