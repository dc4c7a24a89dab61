/*
 * Supplies the version text from a single fixed literal.
 */
#include "game/core/GameInfo.h"

namespace game {

std::string_view GameInfo::Version() { return "0.1.0"; }

}  // namespace game
