#include "game/services/RemoteSettings.h"

namespace game {

bool RemoteSettings::GetBool(std::string_view) { return false; }
int64_t RemoteSettings::GetInt(std::string_view) { return 0; }
std::string RemoteSettings::GetString(std::string_view) { return {}; }
}  // namespace game
