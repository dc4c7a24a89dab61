#include "game/building/House.h"

namespace game {}  // namespace game
